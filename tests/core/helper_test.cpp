/*
 * Tests the small helpers of the game core: time and placement text, gold rewards, the new-day
 * check, layers, vector angles, random picks and shuffles, and which log calls reach the crash
 * report file. They are plain functions, mostly fed from tables of inputs and expected results.
 * Some rest on global state, so the tests that depend on particular draws seed the random
 * generator first, and those that replace the clock or the report path put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/helper.h"
#include "core/layer.h"
#include "core/list_ulti.h"
#include "core/logger.h"
#include "core/vector_ulti.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

using namespace hh;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(Helper, FormatTimePadsBothPartsAndSpellsTheLettersWhenAsked) {
  struct Case {
    int major, minor;
    bool special;
    const char* time;
    const char* ignorSecond;
  };
  // The same two numbers are read as minutes and seconds by one function and as hours and minutes
  // by the other, so only the letters differ. Two digits are a minimum width: 5 becomes "05" while
  // 120 stays "120".
  for (const Case& c : {Case{0, 5, false, "00:05", "00:05"}, Case{12, 30, true, "12M 30S", "12H 30M"},
                        Case{5, 7, true, "05M 07S", "05H 07M"}, Case{9, 10, false, "09:10", "09:10"},
                        Case{10, 9, false, "10:09", "10:09"}, Case{120, 0, false, "120:00", "120:00"}}) {
    EXPECT_EQ(Helper::FormatTime(c.major, c.minor, c.special), c.time);
    EXPECT_EQ(Helper::FormatTimeIgnorSecond(c.major, c.minor, c.special), c.ignorSecond);
  }
}

TEST(Helper, UpgradePlacementIsFilledWithTheStatName) {
  EXPECT_EQ(Helper::FormatPlacement(Helper::video_reward_upgrade, "Speed"), "video_reward_upgrade_Speed");
  // Every placeholder is filled, not just the first one.
  EXPECT_EQ(Helper::FormatPlacement("{0}-{0}", "ab"), "ab-ab");
  EXPECT_STREQ(Helper::video_reward_x3_gold_end_game, "video_x3_gold_end_game");
}

TEST(Helper, GoldRewardCoversOneHundredTo249) {
  engine::Random::InitState(5);
  // Both start outside the expected range on the far side, so the first draw replaces them.
  int low = 1000, high = 0;
  // With 150 possible values, 5000 draws all but surely reach both ends, and the fixed seed makes
  // the outcome the same on each run.
  for (int i = 0; i < 5000; ++i) {
    const int gold = Helper::GetRandomGoldReward();
    low = std::min(low, gold);
    high = std::max(high, gold);
  }
  EXPECT_EQ(low, 100);
  EXPECT_EQ(high, 249);
}

// Dereferences the parse result without a check, so it may only be given text that is known to
// parse.
Helper::DateTime At(const char* text) { return *Helper::ParseDateTime(text); }

class NewDayTest : public ::testing::Test {
 protected:
  // A null clock brings the system clock back, so a fixed time does not leak into later tests.
  void TearDown() override { Helper::SetClock(nullptr); }
  static void SetNow(const char* text) {
    const Helper::DateTime now = At(text);
    // The clock keeps its own copy of the time, since it is called after this function has
    // returned.
    Helper::SetClock([now] { return now; });
  }
};

TEST_F(NewDayTest, DayCountsFromTheMidnightThatBeganTheStoredDate) {
  struct Case {
    const char* stored;
    const char* now;
    bool newDay;
  };
  // A new day starts 24 hours after the midnight that began the stored date. For 2024-03-09
  // 23:59:00 that is 2024-03-10 00:00:00, so a single minute is enough, while a stamp from later
  // today or from tomorrow has not reached its limit.
  for (const Case& c : {
           Case{"2024-03-09 23:59:00", "2024-03-10 00:00:00", true},   // yesterday, just before midnight
           Case{"2024-03-10 00:00:01", "2024-03-10 23:59:59", false},  // earlier today
           Case{"2024-03-10 08:00:00", "2024-03-10 07:00:00", false},  // later today (clock moved back)
           Case{"2024-02-28 12:00:00", "2024-03-01 00:00:00", true},   // across a month end
           Case{"2023-12-31 23:00:00", "2024-01-01 00:00:00", true},   // across a year end
           Case{"2024-03-11 09:00:00", "2024-03-10 09:00:00", false},  // a stamp from tomorrow
       }) {
    SetNow(c.now);
    EXPECT_EQ(Helper::CheckNewDay(c.stored, false), c.newDay) << c.stored << " -> " << c.now;
    EXPECT_EQ(Helper::CheckNewDay(c.stored, true), c.newDay) << "the second argument is not used";
  }
}

TEST_F(NewDayTest, EmptyOrUnreadableStampCountsAsANewDay) {
  SetNow("2024-03-10 12:00:00");
  // Parsing is strict: a missing time, February 30, hour 24, a "T" between the parts, a trailing
  // space or a sign in the year each make the stamp unreadable.
  for (const char* stamp : {"", "yesterday", "2024-03-10", "2024-02-30 10:00:00", "2024-03-10 24:00:00",
                            "2024-03-10T10:00:00", "2024-03-10 10:00:00 ", "+024-03-10 10:00:00"}) {
    EXPECT_TRUE(Helper::CheckNewDay(stamp, false)) << "'" << stamp << "'";
  }
}

TEST(Helper, DateTimeTextRoundTrips) {
  for (const char* text : {"2024-03-10 07:05:09", "1999-12-31 23:59:59", "2024-02-29 00:00:00"}) {
    // Must come first and stop the test, because At below dereferences the same result.
    ASSERT_TRUE(Helper::ParseDateTime(text).has_value()) << text;
    EXPECT_EQ(Helper::FormatDateTime(At(text)), text);
  }
}

TEST(Helper, SystemClockNowIsReadableBackAsText) {
  Helper::SetClock(nullptr);
  const std::string now = Helper::FormatDateTime(Helper::Now());
  EXPECT_TRUE(Helper::ParseDateTime(now).has_value()) << now;
}

TEST(Helper, SetLayerRecursivelyReachesEveryDescendant) {
  engine::Engine engine;
  engine::GameObject& root = engine.CreateGameObject("Root");
  engine::GameObject& child = engine.CreateGameObject("Child", &root.transform());
  engine::GameObject& grandchild = engine.CreateGameObject("Grandchild", &child.transform());
  engine::GameObject& outsider = engine.CreateGameObject("Outsider");
  Helper::SetLayerRecursively(root, LayerNumber(Layer::BrokenPieces));
  // BrokenPieces is layer number 10, whereas an object outside the tree keeps the default 0.
  for (engine::GameObject* o : {&root, &child, &grandchild}) EXPECT_EQ(o->layer(), 10) << o->name;
  EXPECT_EQ(outsider.layer(), 0);
}

TEST(VectorUlti, AnglesAreMeasuredFromXTowardsZ) {
  struct Case {
    Vector3 dir;
    float angle;
  };
  // Height and length play no part, so (-2, 5, 0) gives 180. Results run from 0 up towards 360 and
  // not into the negative: (1, 0, -1) gives 315 rather than -45.
  for (const Case& c : {Case{{1, 0, 0}, 0}, Case{{0, 0, 1}, 90}, Case{{-2, 5, 0}, 180}, Case{{0, 0, -3}, 270},
                        Case{{1, 0, -1}, 315}}) {
    EXPECT_NEAR(VectorUlti::GetAngleFromVector(c.dir), c.angle, 1e-3f);
  }
  const Vector3 v = VectorUlti::GetVectorFromAngle(90);
  EXPECT_NEAR(v.x, 0, 1e-6f);
  EXPECT_FLOAT_EQ(v.y, 0);
  EXPECT_NEAR(v.z, 1, 1e-6f);
  EXPECT_NEAR(VectorUlti::GetAngleFromVector(VectorUlti::GetVectorFromAngle(200)), 200, 1e-3f);
}

TEST(VectorUlti, SetReplacesOnlyTheGivenComponents) {
  // An empty optional, given or left out at the end, keeps the old component.
  EXPECT_EQ(VectorUlti::Set(Vector3(1, 2, 3), std::nullopt, 9.0f), Vector3(1, 9, 3));
  EXPECT_EQ(VectorUlti::Set(Vector3(1, 2, 3), 7.0f, std::nullopt, 8.0f), Vector3(7, 2, 8));
  EXPECT_EQ(VectorUlti::Set(Vector3(1, 2, 3)), Vector3(1, 2, 3));
  EXPECT_EQ(VectorUlti::Set(Vector2(1, 2), std::nullopt, 5.0f), Vector2(1, 5));
  EXPECT_EQ(VectorUlti::Move(Vector3(1, 2, 3), Vector3(1, -2, 0)), Vector3(2, 0, 3));
  // The two overloads mirror each other: a Vector3 loses its y, and a Vector2 has its y moved to z
  // with a height of 0.
  EXPECT_EQ(VectorUlti::ToVectorXZ(Vector3(1, 2, 3)), Vector2(1, 3));
  EXPECT_EQ(VectorUlti::ToVectorXZ(Vector2(4, 5)), Vector3(4, 0, 5));
}

TEST(ListUlti, AskingForMoreThanTheListHoldsGivesAllInOrder) {
  // Descending on purpose, so a result that had been sorted would not pass as one in the original
  // order.
  const std::vector<int> four = {4, 3, 2, 1};
  EXPECT_EQ(ListUlti::GetRandom(four, 10), four);
  EXPECT_EQ(ListUlti::GetRandom(four, 4), four);
  EXPECT_TRUE(ListUlti::GetRandom(four, 0).empty());
}

TEST(ListUlti, RandomSubsetKeepsTheOriginalOrder) {
  engine::Random::InitState(3);
  const std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int round = 0; round < 20; ++round) {
    const std::vector<int> picked = ListUlti::GetRandom(list, 4);
    ASSERT_EQ(picked.size(), 4u);
    // The source list is ascending without duplicates, so a sorted pick means that the order was
    // kept, and no equal neighbours means that no element was taken twice.
    EXPECT_TRUE(std::is_sorted(picked.begin(), picked.end()));
    EXPECT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end());
  }
}

TEST(ListUlti, SingleRandomPickComesFromTheList) {
  engine::Random::InitState(8);
  const std::vector<int> list = {10, 20, 30};
  std::vector<int> seen;
  for (int i = 0; i < 60; ++i) seen.push_back(ListUlti::GetRandom(list));
  for (int v : list) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
  engine::LogCapture log;
  // An empty list yields a default value, 0 for int, along with a log line, so a caller cannot
  // tell it from a real 0 by the result alone.
  EXPECT_EQ(ListUlti::GetRandom(std::vector<int>{}), 0);
  EXPECT_TRUE(log.Contains("empty list"));
}

TEST(ListUlti, ShuffleSwapsEachPositionWithADrawnOne) {
  // Replays the draws the pass makes, in its order, and checks the result matches exactly.
  engine::Random::InitState(21);
  std::vector<int> expected = {0, 1, 2, 3, 4, 5};
  for (size_t i = 0; i < expected.size(); ++i) {
    // The partner is drawn from the whole list at every position, not just from the part still
    // ahead, and may be the position itself. Range has to leave out its upper bound here, as index
    // 6 would be past the end.
    std::swap(expected[i], expected[static_cast<size_t>(engine::Random::Range(0, 6))]);
  }
  // The same seed makes Shuffle receive the very numbers used above; another draw in between would
  // break the match.
  engine::Random::InitState(21);
  std::vector<int> deck = {0, 1, 2, 3, 4, 5};
  ListUlti::Shuffle(deck);
  EXPECT_EQ(deck, expected);
  EXPECT_NE(deck, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Logger, LinesGoToTheCrashReportFile) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "hh_core_logger_test.log";
  // A file left by an earlier run could already hold the searched text.
  std::filesystem::remove(file);
  const std::filesystem::path previous = engine::Log::CrashReportFile();
  engine::Log::SetCrashReportFile(file);
  Logger::Log("ad revenue report sent");
  DebugCustom::Log("dev chatter", 3, 4.5f);
  DebugCustom::LogError("dev error");
  engine::Log::SetCrashReportFile(previous);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("ad revenue report sent"), std::string::npos);
  // Both DebugCustom messages contain "dev" and the Logger line does not, so one search covers the
  // two.
  EXPECT_EQ(text.str().find("dev"), std::string::npos);
  std::filesystem::remove(file);
}

}  // namespace
