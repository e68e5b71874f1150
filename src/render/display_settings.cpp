/*
 * Reads and writes the window's settings in the preference store, putting a default in place of
 * each unusable size.
 */
#include "render/display_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/prefs.h"

namespace render {

namespace {
constexpr int MAX_SIZE = 16384;

// An out-of-range size is replaced, not clamped: a stored width of 300 gives 1280, not 320.
int Size(const char* key, int fallback) {
  const int value = engine::Prefs::GetInt(key, fallback);
  return value >= DisplaySettings::MIN_SIZE && value <= MAX_SIZE ? value : fallback;
}
}  // namespace

DisplaySettings DisplaySettings::Load() {
  DisplaySettings s;
  s.fullscreen = engine::Prefs::GetInt(FULLSCREEN_KEY, s.fullscreen ? 1 : 0) == 1;
  s.vsync = engine::Prefs::GetInt(VSYNC_KEY, s.vsync ? 1 : 0) == 1;
  s.width = Size(WIDTH_KEY, s.width);
  s.height = Size(HEIGHT_KEY, s.height);
  return s;
}

// Leaves the revision alone, so the desktop loop does not take a save for a new change.
void DisplaySettings::Save() const {
  engine::Prefs::SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
  engine::Prefs::SetInt(VSYNC_KEY, vsync ? 1 : 0);
  engine::Prefs::SetInt(WIDTH_KEY, width);
  engine::Prefs::SetInt(HEIGHT_KEY, height);
}

int DisplaySettings::Revision() { return engine::Prefs::GetInt(REVISION_KEY, 0); }

}  // namespace render
