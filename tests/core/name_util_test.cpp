/*
 * Checks how characters get their names: the player's comes from the saved preferences, with "You"
 * until one is stored, and computer characters take theirs from a fixed list, each keeping its own
 * for the match. The handed-out names are static state keyed by character id, so the fixture calls
 * Init before and after every test, while the preferences are open in memory.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/name_util.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "progression/name_generator.h"

using namespace hh;

namespace {

class NameUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(99);
    NameUtil::Init();
  }
  void TearDown() override {
    NameUtil::Init();
    engine::Prefs::Close();
  }
  // Distinct ids stand for distinct characters.
  static engine::ObjectId Character(uint32_t n) { return engine::ObjectId{n, 1}; }
};

TEST_F(NameUtilTest, PlayerGetsTheStoredNameAndYouUntilOneIsStored) {
  EXPECT_EQ(NameUtil::GetName(Character(1), true), "You");
  NameUtil::SetPlayerName("Mira");
  EXPECT_EQ(NameUtil::GetName(Character(1), true), "Mira");
  EXPECT_EQ(engine::Prefs::GetString("_PlayerName"), "Mira");
  EXPECT_EQ(NameUtil::GetPlayerName(), "Mira");
}

TEST_F(NameUtilTest, ComputerCharacterKeepsItsNameForTheMatch) {
  const std::string first = NameUtil::GetName(Character(5), false);
  // Another character is named in between, so the last check cannot pass by merely repeating the
  // latest name.
  NameUtil::GetName(Character(6), false);
  EXPECT_EQ(NameUtil::GetName(Character(5), false), first);
}

TEST_F(NameUtilTest, EveryNameOfTheListCanBeGivenOutWithoutRepeats) {
  std::set<std::string> given;
  // The set drops repeats, so it reaches NAME_COUNT only if every character got a different name.
  for (uint32_t i = 1; i <= NameGenerator::NAME_COUNT; ++i) given.insert(NameUtil::GetName(Character(i), false));
  EXPECT_EQ(given.size(), static_cast<size_t>(NameGenerator::NAME_COUNT));
}

TEST_F(NameUtilTest, MoreCharactersThanNamesRepeatANameInsteadOfHanging) {
  for (uint32_t i = 1; i <= NameGenerator::NAME_COUNT; ++i) NameUtil::GetName(Character(i), false);
  // All names are used up before capturing starts, so the message must come from the one extra
  // character.
  engine::LogCapture log;
  EXPECT_FALSE(NameUtil::GetName(Character(1000), false).empty());
  EXPECT_TRUE(log.Contains("more computer characters than bot names"));
}

TEST_F(NameUtilTest, InitForgetsTheLastMatchsNames) {
  for (uint32_t i = 1; i <= NameGenerator::NAME_COUNT; ++i) NameUtil::GetName(Character(i), false);
  NameUtil::Init();
  engine::LogCapture log;
  std::set<std::string> given;
  // These ids are new, so each needs a fresh name. Had Init left the old ones marked as taken,
  // names would repeat and the message would be logged.
  for (uint32_t i = 500; i < 500 + NameGenerator::NAME_COUNT; ++i) given.insert(NameUtil::GetName(Character(i), false));
  EXPECT_EQ(given.size(), static_cast<size_t>(NameGenerator::NAME_COUNT));
  EXPECT_FALSE(log.Contains("more computer characters"));
}

TEST(NameGenerator, ListHoldsDistinctShortHandles) {
  std::set<std::string_view> distinct(NameGenerator::Names.begin(), NameGenerator::Names.end());
  // The size is fixed here, so adding or removing a name means changing this number too; a
  // duplicate entry also lowers the count.
  EXPECT_EQ(distinct.size(), 154u);
  for (std::string_view name : NameGenerator::Names) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 14u) << name;  // fits the name tag over a head
    EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
  }
}

}  // namespace
