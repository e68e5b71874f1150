#pragma once
// A booted game (the small fixture content) with its ads service up and fast (ads fill in half a
// second and play for two), the dialog and waiting overlay made, and helpers to make a screen,
// set the player's display level and wait for conditions.

#include <functional>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/match_fixture.h"
#include "platform/services.h"
#include "services/ad_manager.h"
#include "services/game_service.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/ui_canvas.h"
#include "ui/framework/ui_layers.h"

namespace screens_test {

class ScreensFixture : public testing_support::MatchFixture {
 public:
  explicit ScreensFixture(std::function<void(hh::BootOptions&)> adjust = {}) : MatchFixture(std::move(adjust)) {
    platform::PlatformSettings& s = services->settings();
    s.adFillDelaySeconds = 0.5f;
    s.adDurationSeconds = 2;
    hh::GameService::Create(engine).OnConsentSettled(true);
    engine::Prefs::SetInt("agreeGDPR", 1);
    hh::AdManager::Create(engine).Init();
    hh::Dialog::Create(engine);
    hh::WaitingOverlay::Create(engine);
  }

  // The shipped content instead of the small fixture (weapons, their groups, the screens' data).
  static void ShippedContent(hh::BootOptions& options) { options.contentDir = HH_SOURCE_CONTENT_DIR; }

  template <class T>
  T& Make(const char* name) {
    return hh::CreateScreen<T>(engine, name, hh::ui_layers::SCREENS_FIRST);
  }
  void SetDisplayLevel(int level) { game().dataLevel.displayLevel = level; }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
  bool Until(const std::function<bool()>& done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  bool AdsReady() { return services->ads().IsRewardedReady(); }
  // Waits for the full-screen ad to come up and finish.
  bool WatchAd() {
    return Until([&] { return services->adScreen().IsShowing(); }, 3) &&
           Until([&] { return !services->adScreen().IsShowing(); }, services->settings().adDurationSeconds + 2);
  }
  std::string DialogText() {
    hh::Dialog* dialog = hh::Dialog::Instance();
    return dialog && dialog->IsShow() ? dialog->message() : "";
  }
};

}  // namespace screens_test
