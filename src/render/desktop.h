#pragma once
// The desktop face of the game: a window with an OpenGL 3.3 context, the frame loop that steps
// the engine at the game's frame rate, sound through the speakers, and the settings of the
// window that persist. The app's main calls RunDesktop once the game is booted.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace render {

struct DesktopOptions {
  std::filesystem::path screenshot;  // when set: write a PNG of the last frame and return
  int frames = 0;                    // frames to run; 0 runs until the player quits
  std::optional<bool> fullscreen;    // overrides the stored setting
  std::optional<bool> vsync;         // overrides the stored setting
  int width = 0, height = 0;         // window size; 0 takes the stored size
  bool autoplay = false;             // the autopilot plays: keep running when focus is lost
  std::function<void()> beforeFrame; // runs before each step of the game (the autopilot's hands)
  std::function<bool()> quitRequested;  // true once the game asks to end the run (its QUIT button)
  std::string title = "Hide & Hunt";
};

// Exit codes of RunDesktop.
inline constexpr int DESKTOP_OK = 0;
inline constexpr int DESKTOP_NO_DISPLAY = 3;       // no video device, window or GL context: run headless
inline constexpr int DESKTOP_RENDERER_FAILED = 4;  // the GL programs did not build
inline constexpr int DESKTOP_SCREENSHOT_FAILED = 5;

int RunDesktop(engine::Engine& engine, const DesktopOptions& options);

}  // namespace render
