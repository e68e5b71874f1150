/*
 * Checks the remote configuration service when its values come from a file in a scratch directory
 * and no HTTP client is given. A test writes the file and starts a fetch, then steps the engine
 * until the callback reports the outcome. Fetched values stay out of sight of the Get calls until
 * Activate is called, so nearly every test follows the order write, fetch, activate, read. The
 * rest covers how stored text converts to each type, how the defaults rank, and what a failed
 * fetch leaves in place.
 */
#include "platform/remote_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"
#include "platform/scratch_dir.h"

using namespace platform;
using testing_support::FRAME;
using testing_support::RunFor;
using testing_support::RunUntil;
using testing_support::ScratchDir;

namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  // The service already exists when a test calls this, so whatever is written here reaches it
  // through the next fetch, not through its constructor.
  void WriteConfig(std::string_view json) { dir.Write(RemoteConfig::FILE_NAME, json); }

  // Fetches and waits for the completion; returns what it reported.
  FetchInfo FetchNow() {
    std::optional<FetchInfo> info;
    config.Fetch([&](const FetchInfo& i) { info = i; });
    // The 5 seconds are simulated and have to cover the configured fetch delay; the callback
    // arrives from within a stepped frame.
    EXPECT_TRUE(RunUntil(engine, [&] { return info.has_value(); }, 5));
    return info.value_or(FetchInfo{});
  }

  ScratchDir dir;
  engine::Engine engine;
  PlatformSettings settings;
  // Declared last because it is built from the directory and the settings. It goes on looking at
  // the fixture's settings object, so a test can still change a setting after construction.
  RemoteConfig config{dir / RemoteConfig::FILE_NAME, settings};
};

TEST_F(RemoteConfigTest, FetchedValuesApplyOnceActivated) {
  WriteConfig(R"({"config_level_start_show_inter_ads": 5, "config_check_internet": false,
                  "scale": 1.25, "motd": "hello"})");
  EXPECT_EQ(config.LastFetch().status, FetchStatus::NoFetchYet);
  std::optional<FetchInfo> info;
  config.Fetch([&](const FetchInfo& i) { info = i; });
  EXPECT_EQ(config.LastFetch().status, FetchStatus::Pending);
  // Stops 0.1 s short of the delay, and the next run of 0.2 s ends 0.1 s past it, so the
  // completion is pinned to the configured delay within a few frames.
  RunFor(engine, settings.remoteConfigDelaySeconds - 0.1f);
  EXPECT_FALSE(info.has_value());
  RunFor(engine, 0.2f);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->status, FetchStatus::Success);
  EXPECT_EQ(config.LastFetch().status, FetchStatus::Success);

  EXPECT_EQ(config.GetInt("config_level_start_show_inter_ads", 3), 3);  // fetched, not yet active
  // Returns true because a fetched set was waiting to be put into use.
  EXPECT_TRUE(config.Activate());
  EXPECT_FALSE(config.Activate());  // nothing new the second time
  EXPECT_EQ(config.GetInt("config_level_start_show_inter_ads", 3), 5);
  EXPECT_FALSE(config.GetBool("config_check_internet", true));
  EXPECT_FLOAT_EQ(config.GetFloat("scale", 1), 1.25f);
  EXPECT_EQ(config.GetString("motd", ""), "hello");
  EXPECT_EQ(config.GetInt("config_show_rate_game", 1000), 1000);  // absent after a good fetch
  // The keys come back in alphabetical order, not in the order of the file.
  EXPECT_EQ(config.Keys(),
            (std::vector<std::string>{"config_check_internet", "config_level_start_show_inter_ads", "motd", "scale"}));
}

struct ReadCase {
  const char* key;
  int asInt;                  // read with default -1
  float asFloat;              // read with default -1
  std::optional<bool> asBool; // nothing: not a bool, the default comes back
  std::string asString;       // read with default "d"
};

TEST_F(RemoteConfigTest, ReadsConvertTheTextOrFallBackToTheDefault) {
  WriteConfig(R"({"whole": 42, "quoted_whole": "42", "fraction": 2.5, "word": "abc", "yes": "yes",
                  "on": "ON", "zero": 0, "flag": true, "empty": "", "spaced": " 7", "nan": "nan",
                  "list": [1, 2], "nothing": null})");
  FetchNow();
  config.Activate();
  // Conversion is strict. 2.5 read as an int gives the default, not 2; " 7" is refused for its
  // leading space and "nan" is no number. 0 reads as false, yet 42 is no bool, and true is kept as
  // the text "true", which no number read accepts. A list reads as compact JSON text, while null
  // behaves like an absent key.
  const std::vector<ReadCase> cases = {
      {"whole", 42, 42, std::nullopt, "42"},
      {"quoted_whole", 42, 42, std::nullopt, "42"},
      {"fraction", -1, 2.5f, std::nullopt, "2.5"},
      {"word", -1, -1, std::nullopt, "abc"},
      {"yes", -1, -1, true, "yes"},
      {"on", -1, -1, true, "ON"},
      {"zero", 0, 0, false, "0"},
      {"flag", -1, -1, true, "true"},
      {"empty", -1, -1, std::nullopt, ""},
      {"spaced", -1, -1, std::nullopt, " 7"},
      {"nan", -1, -1, std::nullopt, "nan"},
      {"list", -1, -1, std::nullopt, "[1,2]"},
      {"nothing", -1, -1, std::nullopt, "d"},
      {"absent", -1, -1, std::nullopt, "d"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(config.GetInt(c.key, -1), c.asInt);
    EXPECT_FLOAT_EQ(config.GetFloat(c.key, -1), c.asFloat);
    EXPECT_EQ(config.GetString(c.key, "d"), c.asString);
    // Read with both defaults, since one read cannot tell a stored false from a fallback: "zero"
    // gives false twice, while "word" gives false and then true.
    EXPECT_EQ(config.GetBool(c.key, false), c.asBool.value_or(false));
    EXPECT_EQ(config.GetBool(c.key, true), c.asBool.value_or(true));
  }
}

TEST_F(RemoteConfigTest, MissingFileIsASuccessfulFetchThatLeavesTheDefaults) {
  bool defaultsSet = false;
  config.SetDefaults({{"config_show_rate_game", "12"}}, [&] { defaultsSet = true; });
  // The completion must not run inside SetDefaults itself; it is delivered by the next frame.
  EXPECT_FALSE(defaultsSet);
  engine.Step(FRAME);
  EXPECT_TRUE(defaultsSet);
  EXPECT_EQ(FetchNow().status, FetchStatus::Success);
  // True although the fetch brought no values: a successful fetch counts as something new to
  // activate even when it is empty.
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetInt("config_show_rate_game", 1000), 12);  // the service's default beats the caller's
  EXPECT_EQ(config.GetInt("config_level_start_show_inter_ads", 3), 3);
  // Keys set as defaults are listed along with fetched ones.
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"config_show_rate_game"}));
}

TEST_F(RemoteConfigTest, GarbageFileFailsTheFetchWithALogLineAndKeepsTheValuesInUse) {
  WriteConfig(R"({"config_level_start_show_inter_ads": 6})");
  FetchNow();
  config.Activate();
  // Broken JSON, valid JSON that is not an object, and raw bytes. The last needs its explicit
  // length of 3, because it starts with a zero byte and would otherwise be taken as empty.
  for (std::string_view garbage : {std::string_view("{ not json"), std::string_view("[1, 2, 3]"),
                                   std::string_view("\x00\xff\x10", 3)}) {
    WriteConfig(garbage);
    // A new capture for each round, so a line logged for earlier garbage cannot satisfy the check.
    engine::LogCapture log;
    const FetchInfo info = FetchNow();
    EXPECT_EQ(info.status, FetchStatus::Failure);
    EXPECT_NE(info.failureReason.find(RemoteConfig::FILE_NAME), std::string::npos) << info.failureReason;
    EXPECT_TRUE(log.Contains(RemoteConfig::FILE_NAME));
    // The failed fetch leaves nothing to activate, so the 6 from the good fetch stays in use.
    EXPECT_FALSE(config.Activate());
    EXPECT_EQ(config.GetInt("config_level_start_show_inter_ads", 3), 6);
  }
}

TEST_F(RemoteConfigTest, FetchWithoutNetworkFails) {
  WriteConfig(R"({"config_level_start_show_inter_ads": 6})");
  // The file is present and valid, so only the network setting can make this fetch fail.
  settings.network = false;
  const FetchInfo info = FetchNow();
  EXPECT_EQ(info.status, FetchStatus::Failure);
  EXPECT_EQ(info.failureReason, "no network");
  EXPECT_FALSE(config.Activate());
  EXPECT_EQ(config.GetInt("config_level_start_show_inter_ads", 3), 3);
}

TEST_F(RemoteConfigTest, FetchCompletesWhileTheGameIsPaused) {
  // With scaled time standing still, the fetch delay has to count unscaled time. FetchNow's own
  // limit still runs out, because it adds up the frame lengths it passes in.
  engine.time().timeScale = 0;
  EXPECT_EQ(FetchNow().status, FetchStatus::Success);
}

}  // namespace
