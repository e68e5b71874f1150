/*
 * Tests how the platform settings load from their file, and then the Services object that builds
 * the individual platform services on one data directory. The settings tests write a file, load it
 * and check both the values and the log. The Services tests need a live engine, whose frames
 * deliver the completions, and they look at what the services share: the settings, the record
 * files, the current instance and the screen on which ads are shown.
 */
#include "platform/services.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"
#include "platform/scratch_dir.h"

using namespace platform;
using testing_support::ReadFile;
using testing_support::RunUntil;
using testing_support::ScratchDir;

namespace {

TEST(PlatformSettings, MissingFileGivesTheDefaults) {
  ScratchDir dir;
  engine::LogCapture log;
  const PlatformSettings s = PlatformSettings::Load(dir / PlatformSettings::FILE_NAME);
  EXPECT_TRUE(s.network);
  EXPECT_TRUE(s.adsAvailable);
  EXPECT_FLOAT_EQ(s.adFillDelaySeconds, 2);
  EXPECT_FLOAT_EQ(s.adDurationSeconds, 5);
  // A missing file is a normal case, so it must not log anything.
  EXPECT_TRUE(log.lines().empty());
}

TEST(PlatformSettings, FileFieldsOverrideTheDefaults) {
  ScratchDir dir;
  dir.Write(PlatformSettings::FILE_NAME, R"({"adsAvailable": false, "network": false, "adFillDelaySeconds": 0.5,
      "adDurationSeconds": 3, "adNetwork": "", "impressionRevenueUsd": 0.1, "rewardedAvailable": false})");
  const PlatformSettings s = PlatformSettings::Load(dir / PlatformSettings::FILE_NAME);
  EXPECT_FALSE(s.adsAvailable);
  EXPECT_FALSE(s.network);
  EXPECT_FALSE(s.rewardedAvailable);
  // Not named in the file, so it keeps its default even though its neighbour was switched off.
  EXPECT_TRUE(s.interstitialAvailable);
  EXPECT_FLOAT_EQ(s.adFillDelaySeconds, 0.5f);
  EXPECT_FLOAT_EQ(s.adDurationSeconds, 3);
  // An empty string counts as a given value and is not replaced by the default.
  EXPECT_EQ(s.adNetwork, "");
  EXPECT_DOUBLE_EQ(s.impressionRevenueUsd, 0.1);
}

struct BadSettingsCase {
  const char* name;
  const char* text;
  const char* logged;
};

TEST(PlatformSettings, BadFileOrFieldIsLoggedAndItsDefaultKept) {
  // Each text is wrong in one way, and the log must say what and where. The misspelt key is
  // reported instead of silently ignored, and in that case `network` stays true because nothing
  // set it.
  const BadSettingsCase cases[] = {
      {"not json", "network = false", "not valid JSON"},
      {"a list", "[false]", "expected an object at the top level"},
      {"wrong type", R"({"network": "no"})", "field 'network': expected true or false"},
      {"negative delay", R"({"adFillDelaySeconds": -1})", "field 'adFillDelaySeconds': expected a number from 0"},
      {"fill rate above one", R"({"adFillRate": 1.5})", "field 'adFillRate': expected a number from 0 to 1"},
      {"unknown key", R"({"netwrok": false})", "field 'netwrok': is not a setting"},
  };
  for (const BadSettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write(PlatformSettings::FILE_NAME, c.text);
    engine::LogCapture log;
    const PlatformSettings s = PlatformSettings::Load(dir / PlatformSettings::FILE_NAME);
    // The message prints the first line actually logged, guarding against an empty list.
    EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "(nothing logged)" : log.lines()[0]);
    EXPECT_TRUE(s.network);
    EXPECT_FLOAT_EQ(s.adFillDelaySeconds, 2);
  }
}

TEST(PlatformServices, ServicesReadTheirFilesFromTheDataDirAndWriteTheirRecordsThere) {
  ScratchDir dir;
  // With no fetch delay, the fetch further down can finish within its limit of one simulated
  // second.
  dir.Write(PlatformSettings::FILE_NAME, R"({"network": false, "remoteConfigDelaySeconds": 0})");
  dir.Write("remote_config.json", R"({"config_check_internet": false})");
  dir.Write("installed_apps.json", R"(["com.example.puzzle"])");
  engine::Engine engine;
  // Constructed after the three files are written, since the settings are loaded here, and after
  // the engine, so it is destroyed before it.
  Services services(dir.path());

  EXPECT_FALSE(services.settings().network);
  EXPECT_FALSE(services.network().IsReachable());
  EXPECT_TRUE(services.packages().IsInstalled("com.example.puzzle"));
  services.vibration().Vibrate(120);
  services.analytics().LogEvent("tap_to_play");

  // settings() hands out the live object, so this change reaches the services without building
  // them again.
  services.settings().network = true;  // back online: the next fetch goes through
  bool fetched = false;
  // Becomes true only on success; a failed fetch would leave it false and show up as a timeout
  // below.
  services.remoteConfig().Fetch([&](const FetchInfo& info) { fetched = info.status == FetchStatus::Success; });
  ASSERT_TRUE(RunUntil(engine, [&] { return fetched; }, 1));
  services.remoteConfig().Activate();
  EXPECT_FALSE(services.remoteConfig().GetBool("config_check_internet", true));

  // The event was logged while the network was off, so recording it does not depend on being
  // online.
  EXPECT_NE(ReadFile(dir / "analytics.jsonl").find("tap_to_play"), std::string::npos);
  // Read while the services are still alive, so the records must already be on disk and not wait
  // for destruction.
  const std::string events = ReadFile(dir / Services::EVENTS_FILE);
  EXPECT_NE(events.find("\"milliseconds\":120"), std::string::npos);
  // Merely asking whether the package is installed leaves a record too.
  EXPECT_NE(events.find("com.example.puzzle"), std::string::npos);
  EXPECT_EQ(services.deviceEvents().Where("service", "vibration").size(), 1u);
}

TEST(PlatformServices, CurrentIsTheInnermostLiveInstance) {
  ScratchDir dir;
  engine::Engine engine;
  // Compared again at the end, so the test also holds when some other instance is already current.
  Services* const before = Services::HasCurrent() ? &Services::Current() : nullptr;
  {
    Services outer(dir.path(), PlatformSettings{});
    EXPECT_EQ(&Services::Current(), &outer);
    {
      PlatformSettings offline;
      offline.network = false;
      Services inner(dir.path(), offline);
      EXPECT_EQ(&Services::Current(), &inner);
      EXPECT_FALSE(Services::Current().network().IsReachable());
    }
    // Destroying the inner instance makes the outer one current again, with its own settings: the
    // network is reachable once more.
    EXPECT_EQ(&Services::Current(), &outer);
    EXPECT_TRUE(Services::Current().network().IsReachable());
  }
  EXPECT_EQ(Services::HasCurrent() ? &Services::Current() : nullptr, before);
}

TEST(PlatformServices, MediationAndAppOpenAdsShareOneScreen) {
  ScratchDir dir;
  engine::Engine engine;
  PlatformSettings fast;
  fast.adFillDelaySeconds = 0;
  Services services(dir.path(), fast);
  services.ads().Init(true);
  services.appOpenAds().Init();
  // The rewarded ad has to be ready before the app open ad is shown; otherwise the refusal at the
  // end could simply mean that nothing was loaded.
  ASSERT_TRUE(RunUntil(engine, [&] { return services.ads().IsRewardedReady(); }, 1));
  bool appOpenLoaded = false;
  // The callback receives an error text, and an empty one means the ad loaded.
  services.appOpenAds().Load("unit-0", [&](const std::string& e) { appOpenLoaded = e.empty(); });
  ASSERT_TRUE(RunUntil(engine, [&] { return appOpenLoaded; }, 1));

  ASSERT_TRUE(services.appOpenAds().Show({}));
  EXPECT_TRUE(services.adScreen().IsShowing());
  // Refused because the app open ad still occupies the shared screen, although a rewarded ad is
  // ready.
  EXPECT_FALSE(services.ads().ShowRewarded("video_reward_revive", {}));
}

}  // namespace
