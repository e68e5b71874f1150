#pragma once
// The desktop's own settings, kept in the preference store between runs: window mode, size and
// vsync. Key bindings and mouse sensitivity belong to the controls, volumes to the sound
// settings.

namespace render {

struct DisplaySettings {
  static constexpr const char* FULLSCREEN_KEY = "Desktop.Fullscreen";
  static constexpr const char* VSYNC_KEY = "Desktop.Vsync";
  static constexpr const char* WIDTH_KEY = "Desktop.WindowWidth";
  static constexpr const char* HEIGHT_KEY = "Desktop.WindowHeight";
  // Moved on by the game's settings screen after it stored a change, so the window applies it.
  static constexpr const char* REVISION_KEY = "Desktop.Revision";
  static constexpr int MIN_SIZE = 320;

  bool fullscreen = false;
  bool vsync = true;
  int width = 1280;
  int height = 720;

  // Stored values, each checked; out-of-range or missing values give the defaults above.
  static DisplaySettings Load();
  void Save() const;
  static int Revision();
};

}  // namespace render
