/*
 * Checks the analytics log, which writes events, user properties, ad revenue and collection
 * switches as JSON lines to a file and keeps the same records in memory. The tests make calls on
 * an Analytics object, then read the file back and compare it with those records. Each test works
 * in its own scratch directory, and a second object on the same path plays the part of a later
 * run. The dependency check is the one part that needs the engine, because its answer comes on a
 * later frame.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"
#include "platform/scratch_dir.h"

using namespace platform;
using testing_support::FRAME;
using testing_support::ReadFile;
using testing_support::ScratchDir;

namespace {

// A final newline adds no empty entry with getline, so the size equals the number of records
// written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / Analytics::FILE_NAME; }

  ScratchDir dir;
  engine::Engine engine;
  PlatformSettings settings;
};

TEST_F(AnalyticsTest, EventsPropertiesAndRevenueAreAppendedAsJsonLinesAndKeptInMemory) {
  Analytics analytics(File(), settings);
  analytics.LogEvent("tap_to_play");
  analytics.LogEvent("ad_impression_mediation", {{"ad_platform", std::string("mediation")},
                                                 {"ad_source", std::string("house")},
                                                 {"value", 0.015},
                                                 {"level", int64_t{12}}});
  analytics.SetUserProperty("current_level", "7");
  analytics.ReportAdRevenue(
      {"house", "mediation", 0.015, "USD", {{"placement", "video_reward_revive"}, {"ad_unit", "x"}}});

  // Read while the object is still alive, so each record must have reached the file by the time
  // its call returned.
  const std::vector<std::string> lines = Lines(ReadFile(File()));
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(analytics.records().size(), 4u);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Parsing each line back and comparing it by index proves that file and memory hold the same
    // records in the same order.
    EXPECT_EQ(RecordLog::Record::parse(lines[i]), analytics.records()[i]) << lines[i];
    EXPECT_TRUE(analytics.records()[i].contains("at"));
  }
  const RecordLog::Record& event = analytics.records()[1];
  EXPECT_EQ(event["type"], "event");
  EXPECT_EQ(event["name"], "ad_impression_mediation");
  EXPECT_EQ(event["params"]["ad_source"], "house");
  EXPECT_EQ(event["params"]["value"], 0.015);
  EXPECT_EQ(event["params"]["level"], 12);
  // Parameters keep the order they were given in.
  EXPECT_LT(lines[1].find("ad_platform"), lines[1].find("ad_source"));
  EXPECT_LT(lines[1].find("ad_source"), lines[1].find("value"));
  // An event without parameters leaves the key out instead of writing an empty object.
  EXPECT_FALSE(analytics.records()[0].contains("params"));

  EXPECT_EQ(analytics.UserProperty("current_level"), "7");
  // A property that was never set gives nullopt, which differs from one set to empty text.
  EXPECT_EQ(analytics.UserProperty("app_version"), std::nullopt);
  const RecordLog::Record& revenue = analytics.records()[3];
  EXPECT_EQ(revenue["type"], "ad_revenue");
  EXPECT_EQ(revenue["revenue"], 0.015);
  EXPECT_EQ(revenue["currency"], "USD");
  EXPECT_EQ(revenue["extra"]["placement"], "video_reward_revive");
  // Only event records count here; the property and the revenue report are left out.
  EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"tap_to_play", "ad_impression_mediation"}));
}

TEST_F(AnalyticsTest, LaterRunsAppendToTheSameFile) {
  {
    // The scope ends the first run before the second opens the file, so the second must append and
    // not truncate.
    Analytics first(File(), settings);
    first.LogEvent("level_win_001");
  }
  Analytics second(File(), settings);
  second.LogEvent("level_lose_002");
  const std::vector<std::string> lines = Lines(ReadFile(File()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("level_win_001"), std::string::npos);
  EXPECT_NE(lines[1].find("level_lose_002"), std::string::npos);
  EXPECT_EQ(second.EventNames(), (std::vector<std::string>{"level_lose_002"}));  // memory is per run
}

TEST_F(AnalyticsTest, NothingIsRecordedWhileCollectionIsOff) {
  Analytics analytics(File(), settings);
  analytics.SetCollectionEnabled(false);
  analytics.LogEvent("tap_to_play");
  // Dropped, not held back: the value is still missing after collection is switched on again.
  analytics.SetUserProperty("last_login", "200");
  analytics.ReportAdRevenue({"house", "mediation", 0.01, "USD", {}});
  analytics.SetCollectionEnabled(true);
  analytics.LogEvent("first_use_joystik");
  EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"first_use_joystik"}));
  EXPECT_EQ(analytics.UserProperty("last_login"), std::nullopt);
  ASSERT_EQ(analytics.records().size(), 3u);  // off, on, the event
  EXPECT_EQ(analytics.records()[0]["type"], "collection");
  EXPECT_EQ(analytics.records()[0]["enabled"], false);
}

TEST_F(AnalyticsTest, MalformedEventNamesAreRecordedWithAWarning) {
  Analytics analytics(File(), settings);
  // Each name breaks one rule: empty, a leading digit, a space, a dash, and 43 characters where 40
  // is the limit.
  const char* bad[] = {"", "1st_event", "has space", "dash-ed", "a_name_that_is_longer_than_forty_characters"};
  const char* good[] = {"Monetize_no_reward_no_interstitial", "choose_role_GiantToilet", "level_win_123"};
  for (const char* name : bad) {
    // A new capture for each name keeps one name's warning from satisfying the check for the next.
    engine::LogCapture log;
    analytics.LogEvent(name);
    EXPECT_TRUE(log.Contains("not a valid event name")) << name;
  }
  for (const char* name : good) {
    engine::LogCapture log;
    analytics.LogEvent(name);
    EXPECT_FALSE(log.Contains("not a valid event name")) << name;
  }
  // 5 bad and 3 good names make 8 events, so the warning does not stop a name from being recorded.
  EXPECT_EQ(analytics.EventNames().size(), std::size(bad) + std::size(good));
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillMakesOneLine) {
  Analytics analytics(File(), settings);
  // The bytes 0xff and 0xfe never occur in UTF-8, and the JSON library's dump throws on them by
  // default, so the log has to handle them before or while writing.
  analytics.SetUserProperty("player_name", "bad \xff\xfe bytes");
  const std::vector<std::string> lines = Lines(ReadFile(File()));
  ASSERT_EQ(lines.size(), 1u);
  // With exceptions turned off, parse returns a discarded value for bad input, so a broken line
  // fails the check instead of throwing.
  EXPECT_FALSE(RecordLog::Record::parse(lines[0], nullptr, false).is_discarded());
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnALaterFrameFromTheSettings) {
  for (bool available : {true, false}) {
    settings.analyticsAvailable = available;
    Analytics analytics(File(), settings);
    // The optional keeps "no answer yet" apart from an answer of false, which the second pass
    // expects.
    std::optional<bool> answer;
    analytics.CheckDependencies([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer.has_value());
    engine.Step(FRAME);
    EXPECT_EQ(answer, available);
  }
}

}  // namespace
