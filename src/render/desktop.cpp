#include "render/desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "render/display_settings.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/sdl_input.h"

namespace render {

namespace {
constexpr float MAX_FRAME_SECONDS = 0.1f;  // after a stall, the game resumes instead of leaping
constexpr int MSAA_SAMPLES = 4;

// Where a scripted run's frames go: the game's step and the drawing (up to the swap, which on a
// software renderer is where the pixels are made), averaged over the frames after the first
// second so start-up work does not count.
struct FrameTimes {
  static constexpr int SKIPPED = 60;
  int frames = 0;
  double game = 0, drawing = 0, whole = 0;

  void Add(int frame, double gameSeconds, double drawingSeconds, double wholeSeconds) {
    if (frame <= SKIPPED) return;
    ++frames, game += gameSeconds, drawing += drawingSeconds, whole += wholeSeconds;
  }
  void Print(int width, int height) const {
    if (frames == 0) return;
    const double n = frames;
    std::printf("desktop: %d frames at %dx%d on %s: game %.2f ms, drawing %.2f ms, whole frame %.2f ms\n", frames,
                width, height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), 1000 * game / n,
                1000 * drawing / n, 1000 * whole / n);
    std::fflush(stdout);
  }
};

double SecondsSince(Uint64 counter) {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class DesktopLoop {
 public:
  DesktopLoop(engine::Engine& engine, const DesktopOptions& options)
      : engine_(engine), options_(options), settings_(DisplaySettings::Load()) {
    if (options.fullscreen) settings_.fullscreen = *options.fullscreen;
    if (options.vsync) settings_.vsync = *options.vsync;
    if (options.width > 0 && options.height > 0) settings_.width = options.width, settings_.height = options.height;
    // A scripted run (a screenshot, the autopilot) keeps going without a player at the window.
    keepRunningUnfocused_ = options.autoplay || !options.screenshot.empty();
  }
  ~DesktopLoop() { Close(); }

  int Run();

 private:
  bool Open(std::string& error);
  bool OpenWindow(std::string& error);
  void Close();
  void StartAudio();
  bool PumpEvents();  // false when the player closed the window
  void OnSdlEvent(const SDL_Event& event);
  void ToggleFullscreen();
  void ApplyDisplaySettings();
  void SetFocused(bool focused);
  void ApplyMouseCapture();
  bool paused() const { return !keepRunningUnfocused_ && (!focused_ || minimised_); }
  float NextFrameSeconds();
  void Pace(Uint64 frameStart) const;
  void PushDrawableSize();

  engine::Engine& engine_;
  DesktopOptions options_;
  DisplaySettings settings_;
  bool keepRunningUnfocused_ = false;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsyncActive_ = false;
  int samples_ = 0;
  bool focused_ = true;
  bool minimised_ = false;
  bool relativeMouse_ = false;
  Uint64 lastCounter_ = 0;
  std::optional<SdlInputForwarder> forwarder_;
  int displayRevision_ = 0;  // the settings screen's last change already applied
};

bool DesktopLoop::Open(std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no video device (") + SDL_GetError() + ")";
    return false;
  }
  sdlStarted_ = true;
  forwarder_.emplace();
  displayRevision_ = DisplaySettings::Revision();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Edges smoothed by four samples a pixel where the driver offers it; else a plain picture.
  for (const int samples : {MSAA_SAMPLES, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    if (OpenWindow(error)) break;
  }
  if (!context_) return false;
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
  if (samples_ > 0) glEnable(GL_MULTISAMPLE);
  // Some drivers (the offscreen one among them) cannot sync to the display; then we pace by
  // sleeping instead.
  vsyncActive_ = settings_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings_.vsync) SDL_GL_SetSwapInterval(0);
  engine::Log::Info(std::string("Display: ") + SDL_GetCurrentVideoDriver() + ", " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (vsyncActive_ ? ", vsync" : "") +
                    (samples_ > 0 ? ", " + std::to_string(samples_) + "x multisampling" : ""));
  return true;
}

bool DesktopLoop::OpenWindow(std::string& error) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                             settings_.height, flags);
  if (!window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  return true;
}

void DesktopLoop::StartAudio() {
  std::string error;
  std::unique_ptr<engine::AudioBackend> device = engine::CreateMixerAudioBackend(error);
  if (!device) engine::Log::Warning("Sound is off: " + error);
  engine::AudioSystem::Install(engine_, std::move(device));
  engine::AudioClips::GenerateAll();
}

void DesktopLoop::Close() {
  // The engine outlives the window: hand its audio back to the silent device first.
  if (engine::AudioSystem* audio = engine_.GetSystem<engine::AudioSystem>()) audio->SetBackend(nullptr);
  forwarder_.reset();  // its pads close while SDL still runs
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr, window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

void DesktopLoop::PushDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  engine::PushInputEvent(engine_, engine::InputEvent::Resized(w, h));
}

// The sound hears of it at once: a paused game steps no frames to tell it.
void DesktopLoop::SetFocused(bool focused) {
  focused_ = focused;
  if (engine::AudioSystem* audio = engine_.GetSystem<engine::AudioSystem>()) audio->SetFocused(focused);
}

void DesktopLoop::ToggleFullscreen() {
  settings_.fullscreen = !settings_.fullscreen;
  SDL_SetWindowFullscreen(window_, settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopLoop::OnSdlEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
      case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
      default: break;
    }
  }
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const bool altEnter = e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
    if (e.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter) {
      ToggleFullscreen();
      // Kept at once, so the settings screen shows the window as it is.
      engine::Prefs::SetInt(DisplaySettings::FULLSCREEN_KEY, settings_.fullscreen ? 1 : 0);
    }
  }
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    PushDrawableSize();  // the drawable's pixels, not the window's points
  } else if (forwarder_) {
    forwarder_->Forward(engine_, e);
  }
}

// The settings screen stores the window's settings and moves the revision on; the window
// follows within the frame.
void DesktopLoop::ApplyDisplaySettings() {
  const int revision = DisplaySettings::Revision();
  if (revision == displayRevision_) return;
  displayRevision_ = revision;
  const DisplaySettings wanted = DisplaySettings::Load();
  if (wanted.fullscreen != settings_.fullscreen) ToggleFullscreen();
  if (!settings_.fullscreen && (wanted.width != settings_.width || wanted.height != settings_.height)) {
    settings_.width = wanted.width, settings_.height = wanted.height;
    SDL_SetWindowSize(window_, settings_.width, settings_.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

bool DesktopLoop::PumpEvents() {
  SDL_Event e;
  // While paused there is nothing to animate: wait for the player instead of spinning.
  if (paused() && SDL_WaitEventTimeout(&e, 100)) {
    if (e.type == SDL_QUIT) return false;
    OnSdlEvent(e);
  }
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    OnSdlEvent(e);
  }
  return true;
}

void DesktopLoop::ApplyMouseCapture() {
  const engine::InputSystem* input = engine_.GetSystem<engine::InputSystem>();
  const bool wanted = input && input->mouseCaptured() && focused_ && !paused();
  if (wanted == relativeMouse_) return;
  relativeMouse_ = wanted;
  SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

float DesktopLoop::NextFrameSeconds() {
  const int fps = engine_.time().targetFrameRate > 0 ? engine_.time().targetFrameRate : 60;
  const Uint64 now = SDL_GetPerformanceCounter();
  const float real = lastCounter_ ? static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency()) : 0;
  lastCounter_ = now;
  // A screenshot run steps by the nominal frame time so its picture is the same on every run.
  if (!options_.screenshot.empty() || real <= 0) return 1.0f / static_cast<float>(fps);
  return std::min(real, MAX_FRAME_SECONDS);
}

void DesktopLoop::Pace(Uint64 frameStart) const {
  const int fps = engine_.time().targetFrameRate;
  if (vsyncActive_ || fps <= 0 || !options_.screenshot.empty()) return;
  const double budget = 1.0 / fps;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
}

int DesktopLoop::Run() {
  std::string error;
  if (!Open(error)) {
    engine::Log::Problem("No display: " + error);
    return DESKTOP_NO_DISPLAY;
  }
  Renderer renderer;
  if (!renderer.Init(error)) {
    engine::Log::Problem("The renderer cannot start: " + error);
    return DESKTOP_RENDERER_FAILED;
  }
  StartAudio();
  PushDrawableSize();
  engine::PushInputEvent(engine_, engine::InputEvent::Focus(true));
  int status = DESKTOP_OK;
  FrameTimes times;
  int w = 0, h = 0;
  for (int frame = 1; options_.frames <= 0 || frame <= options_.frames; ++frame) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!PumpEvents() || (options_.quitRequested && options_.quitRequested())) break;
    ApplyDisplaySettings();
    const float seconds = NextFrameSeconds();
    if (!paused()) {
      if (options_.beforeFrame) options_.beforeFrame();
      engine_.Step(seconds);
    }
    ApplyMouseCapture();
    const double gameSeconds = SecondsSince(frameStart);
    const Uint64 drawStart = SDL_GetPerformanceCounter();
    SDL_GL_GetDrawableSize(window_, &w, &h);
    renderer.Render(engine_, w, h);
    if (!options_.screenshot.empty() && frame == options_.frames) {
      if (!WritePng(ReadFramebuffer(w, h), options_.screenshot, error)) {
        engine::Log::Problem("Screenshot: " + error);
        status = DESKTOP_SCREENSHOT_FAILED;
      }
    }
    SDL_GL_SwapWindow(window_);
    times.Add(frame, gameSeconds, SecondsSince(drawStart), SecondsSince(frameStart));
    Pace(frameStart);
  }
  if (options_.frames > 0) times.Print(w, h);
  // A scripted run leaves the player's settings as they were.
  if (options_.screenshot.empty()) {
    if (!settings_.fullscreen) SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
    settings_.Save();
  }
  return status;
}
}  // namespace

int RunDesktop(engine::Engine& engine, const DesktopOptions& options) {
  DesktopLoop loop(engine, options);
  return loop.Run();
}

}  // namespace render
