#pragma once
// The shipped game booted as the program boots it (its content, a fresh data dir, the window's
// view rig, match mouse and advert), run in the window for some frames with a hook before each
// frame, and the picture it ends on. The program's start-up (consent, ads and the first start's
// app-open advert) runs only where a shot asks for it: the advert would cover the other shots.
// The size is the tests' small one unless HH_SCREENSHOT_SIZE asks for another ("1280x720",
// "1920x1080"): the larger pictures are for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "autopilot/match_runner.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/boot.h"
#include "picture_checks.h"
#include "platform/services.h"
#include "presentation/view_rig.h"
#include "services/ad_overlay.h"
#include "support/temp_dir.h"
#include "ui/hud/match_hud.h"

namespace render_test {

struct ShotSize {
  int width = WIDTH, height = HEIGHT;
  static ShotSize FromEnvironment() {
    ShotSize size;
    if (const char* wanted = std::getenv("HH_SCREENSHOT_SIZE")) std::sscanf(wanted, "%dx%d", &size.width, &size.height);
    return size;
  }
};

// Fractions of the picture, so a box holds at any size.
struct Box {
  float x0, y0, x1, y1;
};

inline bool Near(Rgb c, float r, float g, float b, float tolerance = 0.12f) {
  return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}

enum class StartUp {
  None,
  AgreeingToConsent,  // the first start's question answered at once, as the autopilot does
  AskingForConsent,   // the question left on the screen
};

// `adjust` changes the boot's options (offline, ...) before the game boots.
inline render::Picture ShootShippedGame(const std::string& name, int frames, const std::function<void()>& beforeFrame,
                                        StartUp startUp = StartUp::None,
                                        const std::function<void(hh::BootOptions&)>& adjust = {}) {
  testing_support::TempDir data;
  render::Picture picture;
  {
    engine::Engine engine;
    hh::BootOptions boot;
    boot.dataDir = data.path();
    boot.contentDir = HH_SOURCE_CONTENT_DIR;
    if (adjust) adjust(boot);
    auto services = startUp == StartUp::None ? hh::Boot(engine, boot)
                                             : autopilot::BootGame(engine, boot, startUp == StartUp::AgreeingToConsent);
    EXPECT_NE(services, nullptr);
    if (!services) return picture;
    hh::ViewRig::Create(engine);
    hh::MatchHud::Create(engine);
    hh::AdOverlay::Create(engine, false);  // the player closes an advert
    const ShotSize size = ShotSize::FromEnvironment();
    picture = RunAndRead(engine, name, frames, beforeFrame, size.width, size.height);
    services.reset();
  }
  engine::Prefs::Close();
  return picture;
}

}  // namespace render_test
