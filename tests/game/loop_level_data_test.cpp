/*
 * Pins the order in which levels are served: the fixed list first, then randomly drawn groups,
 * each covering two display levels. The fixture gives every test an empty in-memory preference
 * store and a known random seed, because the current group is stored and the draws are random. The
 * group tests share one data set of twenty fixed levels and four groups, while JSON loading is
 * tested on its own with input of the wrong shape.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/loop_level_data.h"

using namespace hh;

namespace {

class LoopLevelDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(7);
  }
  void TearDown() override { engine::Prefs::Close(); }
};

LoopLevelData TwentyFixedAndFourGroups() {
  LoopLevelData loop;
  for (int i = 1; i <= 20; ++i) loop.FixLevels.push_back(i);
  for (int g = 0; g < 4; ++g) {
    GroupLevel group;
    // Group 2, for example, holds {120, 121, 122}, so no level number is shared between groups or
    // with the fixed 1 to 20.
    group.Levels = {100 + 10 * g, 101 + 10 * g, 102 + 10 * g};
    loop.GroupLevels.push_back(group);
  }
  return loop;
}

TEST_F(LoopLevelDataTest, FixedLevelsComeInOrder) {
  LoopLevelData loop = TwentyFixedAndFourGroups();
  EXPECT_EQ(loop.GetLevelIndex(1), 1);
  EXPECT_EQ(loop.GetLevelIndex(20), 20);
}

TEST_F(LoopLevelDataTest, EachGroupServesTwoDisplayLevelsAndIsNeverDrawnTwiceInARow) {
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random::InitState(seed);
    // Makes each seed start from the default group instead of the one the previous seed ended on.
    engine::Prefs::DeleteAll();
    LoopLevelData loop = TwentyFixedAndFourGroups();
    int previous = LoopLevelData::GetCurrentGroup();
    // Display levels 21 and 22 form the first pair and 35 and 36 the eighth, so eight draws over
    // four groups also cross a refill.
    for (int d = 21; d <= 35; d += 2) {
      const int drawn = loop.GetGroupIndex(d);
      EXPECT_NE(drawn, previous) << "seed " << seed << " display level " << d;
      EXPECT_EQ(loop.GetGroupIndex(d + 1), drawn) << "seed " << seed;
      previous = drawn;
    }
  }
}

TEST_F(LoopLevelDataTest, EveryGroupIsUsedOnceBeforeTheCycleRefills) {
  LoopLevelData loop = TwentyFixedAndFourGroups();
  std::set<int> used;
  for (int d = 21; d <= 25; d += 2) used.insert(loop.GetGroupIndex(d));
  EXPECT_EQ(used.size(), 3u);  // the stored group (2) was taken out of the first cycle
  EXPECT_EQ(used.count(2), 0u);
}

TEST_F(LoopLevelDataTest, AGroupPlaysAllItsScenesBeforeAnyRepeats) {
  GroupLevel group;
  group.Levels = {4, 5, 6};
  std::multiset<int> firstCycle;
  for (int i = 0; i < 3; ++i) firstCycle.insert(group.GetExcludeLevel());
  EXPECT_EQ(firstCycle, (std::multiset<int>{4, 5, 6}));
  const int fourth = group.GetExcludeLevel();
  EXPECT_TRUE(fourth >= 4 && fourth <= 6);
}

TEST_F(LoopLevelDataTest, MalformedLevelOrderIsRejected) {
  LoopLevelData out;
  // The texts are valid JSON, so the rejection has to come from FromJson: a number for a list, a
  // string inside a group, and an array as the root.
  for (const char* text : {R"({"FixLevels": 3})", R"({"FixLevels": [1], "GroupLevels": [{"Levels": "x"}]})", R"([1,2])"}) {
    EXPECT_FALSE(LoopLevelData::FromJson(nlohmann::json::parse(text), out)) << text;
  }
  EXPECT_TRUE(LoopLevelData::FromJson(nlohmann::json::parse(R"({"FixLevels": [1], "GroupLevels": []})"), out));
}

}  // namespace
