#pragma once
// The services of one run over a scratch data dir: an engine with the UI installed, an
// in-memory preference store, the platform's stand-ins with settings a test may change, and
// frames stepped in simulated time.

#include <optional>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"
#include "platform/platform_test_support.h"
#include "platform/scratch_dir.h"
#include "platform/services.h"
#include "services/analytics.h"
#include "services/app_open_ad_manager.h"

namespace testing_support {

class ServicesFixture {
 public:
  explicit ServicesFixture(platform::PlatformSettings settings = FastSettings()) {
    engine::Prefs::OpenInMemory();
    engine::ui::InstallUi(engine);
    hh::AppOpenAdManager::Instance().Reset();
    services.emplace(dir.path(), settings);
  }
  ~ServicesFixture() {
    services.reset();
    engine::Prefs::Close();
  }

  // Ads fill in half a second and play for two.
  static platform::PlatformSettings FastSettings() {
    platform::PlatformSettings s;
    s.adFillDelaySeconds = 0.5f;
    s.adDurationSeconds = 2;
    s.remoteConfigDelaySeconds = 0.2f;
    return s;
  }

  platform::PlatformSettings& settings() { return services->settings(); }
  // A new run over the same data dir and preference store, with the settings as they are now.
  void NewRun(platform::HttpOptions http = {}) {
    const platform::PlatformSettings kept = settings();
    services.reset();
    services.emplace(dir.path(), kept, http);
  }
  void Seconds(float seconds) { RunFor(engine, seconds); }
  bool Until(const std::function<bool()>& done, float limitSeconds = 10) { return RunUntil(engine, done, limitSeconds); }
  std::vector<std::string> Events() { return services->analytics().EventNames(); }

  ScratchDir dir;
  engine::Engine engine;
  std::optional<platform::Services> services;
};

}  // namespace testing_support
