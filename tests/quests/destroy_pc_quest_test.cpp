// The computer and its bomb on the first shipped level: the bomb's time by the player's record,
// the count-down's face, the blast, the extension and the revive, and the computer broken early
// or late.

#include <gtest/gtest.h>

#include "characters/character.h"
#include "collectibles/breakable_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "quest_world.h"
#include "quests/destroy_pc_quest.h"
#include "quests/quest_target.h"

namespace {

using hh::DestroyPCQuest;
using hh::LevelResult;
using hh::Role;
using quest_test::QuestWorld;

// Checks the bomb quest at two depths: the time rule and the clock text as plain function calls,
// the rest in a running match. Play() stores the number of earlier successes, lists the quest
// where display level 5 will choose it and starts the match. The tests then move timeLeft or
// startTime by hand instead of running minutes of play, and read the outcome from the quest, its
// panel, the level's result and the stored count.
TEST(DestroyPCQuestRules, TheBombsTimeShrinksWithEveryComputerDestroyedDownToAMinute) {
  // The rows follow 210 s less 30 s for each success, with a floor of 60: four give 210 - 120 =
  // 90, five give 60, and nine stay at 60 where the subtraction alone would give -60.
  const std::pair<int, float> cases[] = {{0, 210}, {1, 180}, {2, 150}, {4, 90}, {5, 60}, {9, 60}};
  for (const auto& [destroyed, seconds] : cases) EXPECT_EQ(DestroyPCQuest::BombTime(destroyed), seconds) << destroyed;
}

TEST(DestroyPCQuestRules, TheCountDownPrintsWholeMinutesAndSeconds) {
  EXPECT_EQ(DestroyPCQuest::CountdownText(180), "03:00");
  // Fractions are cut, not rounded, so 59.9 s does not show as a full minute. Time below zero
  // prints as 00:00, without a minus sign.
  EXPECT_EQ(DestroyPCQuest::CountdownText(59.9f), "00:59");
  EXPECT_EQ(DestroyPCQuest::CountdownText(0.4f), "00:00");
  EXPECT_EQ(DestroyPCQuest::CountdownText(-2), "00:00");
}

class DestroyPCQuestTest : public ::testing::Test {
 protected:
  // The quest at display level 5, where it places its own computer, after `destroyed` successes.
  void Play(int destroyed) {
    // Stored before the match starts, because the quest's time and whether its clock runs at all
    // depend on this count.
    engine::Prefs::SetInt(DestroyPCQuest::COUNT_KEY, destroyed);
    // Two elimination quests fill indexes 0 and 1, so the computer quest gets index 2, the one
    // chosen at display level 5.
    world.AddQuest<hh::KillQuest>("Kill");
    world.AddQuest<hh::KillQuest>("Kill2");
    quest = &world.AddQuest<DestroyPCQuest>("Computer");
    quest->PC = world.engine.templates().Find("quest_computer");
    world.Play(Role::Human, 5);
    ASSERT_EQ(world.manager().CurrentQuest(), quest);
    world.Frames(1);  // it listens from its first frame
  }
  hh::BreakableObject* Computer() {
    // The level may hold other breakables, so the right one is known by the QuestTarget beside it,
    // whose quest is "Computer".
    for (hh::BreakableObject* b : Find<hh::BreakableObject>()) {
      if (const auto* t = b->gameObject().GetComponent<hh::QuestTarget>(); t && t->quest == "Computer") return b;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> Find() {
    std::vector<T*> found;
    world.engine.FindObjectsOfType(found);
    return found;
  }
  QuestWorld world;
  DestroyPCQuest* quest = nullptr;
};

TEST_F(DestroyPCQuestTest, ANewPlayerGetsNoCountDown) {
  Play(0);
  EXPECT_FALSE(quest->IsCountDown);
  EXPECT_FALSE(quest->panel.CountdownShown());
  EXPECT_EQ(quest->panel.MissionText(), DestroyPCQuest::MISSION);
  world.Seconds(1);
  EXPECT_FLOAT_EQ(quest->timeLeft, 210) << "no clock runs";
}

TEST_F(DestroyPCQuestTest, AfterOneSuccessTheBombCountsDownFromThreeMinutes) {
  Play(1);
  EXPECT_TRUE(quest->IsCountDown);
  EXPECT_TRUE(quest->panel.CountdownShown());
  EXPECT_FLOAT_EQ(quest->maxTime, 180);
  const float before = quest->timeLeft;
  EXPECT_GT(before, 179) << "the quest began under a second ago";
  world.Seconds(1);
  EXPECT_NEAR(before - quest->timeLeft, 1, 0.02f);
  // Between 179 and 180 s were left before the second ran, so between 178 and 179 are left now,
  // and cutting the fraction gives 02:58.
  EXPECT_EQ(quest->panel.CountdownText(), "02:58");
}

TEST_F(DestroyPCQuestTest, TheLastThirtySecondsAreInRed) {
  Play(5);
  // Half a second above the limit: 0.25 s later 30.25 are left and nothing changes, after another
  // 0.5 s 29.75 are left and the red is on.
  quest->timeLeft = 30.5f;
  world.Seconds(0.25f);
  EXPECT_FALSE(quest->IsHurry);
  world.Seconds(0.5f);
  EXPECT_TRUE(quest->IsHurry);
  EXPECT_EQ(quest->panel.countdown->color, hh::quest_colors::RED);
  EXPECT_EQ(quest->panel.countdownImage->color, hh::quest_colors::RED);
}

TEST_F(DestroyPCQuestTest, WhenTheBombGoesOffTheMatchIsLostAndEveryoneDies) {
  Play(5);
  quest->timeLeft = 0.2f;
  world.Seconds(0.5f);
  EXPECT_EQ(world.level().Result(), LevelResult::Lose);
  for (const auto& c : world.level().characters) EXPECT_FALSE(c->IsAlive) << c->name();
  EXPECT_FALSE(quest->IsCountDown);
}

TEST_F(DestroyPCQuestTest, AnExtensionAddsAMinuteUpToTheWholeTimeAndARevivesGivesItAllBack) {
  Play(1);
  quest->timeLeft = 10;
  world.hub().OnExtendQuestTime.Invoke();
  EXPECT_FLOAT_EQ(quest->timeLeft, 70);
  // 150 + 60 would be 210, so the cap at maxTime, 180 after one success, decides here. The 10 + 60
  // above stays below it.
  quest->timeLeft = 150;
  world.hub().OnExtendQuestTime.Invoke();
  EXPECT_FLOAT_EQ(quest->timeLeft, 180);
  quest->timeLeft = 12;
  world.hub().OnReviveLevel.Invoke();
  EXPECT_FLOAT_EQ(quest->timeLeft, 180);
}

TEST_F(DestroyPCQuestTest, BreakingTheComputerLateWinsAndCountsTheSuccess) {
  Play(2);
  hh::BreakableObject* computer = Computer();
  ASSERT_NE(computer, nullptr) << "the quest places its computer";
  // Moving the start back 41 s makes the break count as late without running the match that long.
  quest->startTime -= 41;
  computer->Break(computer->transform().position());
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
  EXPECT_FALSE(quest->IsCountDown);
  EXPECT_FALSE(quest->panel.CountdownShown());
  // The count rises from 2 to 3 in the preferences, which shortens the bomb's time in a later
  // match.
  EXPECT_EQ(engine::Prefs::GetInt(DestroyPCQuest::COUNT_KEY, 0), 3);
  EXPECT_EQ(quest->panel.MissionText(), DestroyPCQuest::DESTROYED);
}

TEST_F(DestroyPCQuestTest, BreakingTheComputerTwentySecondsInWaitsForTheLastEnemy) {
  Play(1);
  world.Seconds(0.5f);
  Computer()->Break(Computer()->transform().position());
  EXPECT_TRUE(quest->isKillAllMode);
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  // Read after the break, so a clock still running would show as a difference after the next 1.1
  // s. The same wait lets the mission line change to KILL_ALL.
  const float left = quest->timeLeft;
  world.Seconds(1.1f);
  EXPECT_FLOAT_EQ(quest->timeLeft, left) << "the bomb is defused";
  EXPECT_EQ(quest->panel.MissionText(), hh::ObjectiveQuest::KILL_ALL);
  world.KillEveryoneElse();
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
  // An early break adds to the count too, from 1 to 2. It is read only after the win, so the test
  // does not tell at which of the two steps it is stored.
  EXPECT_EQ(engine::Prefs::GetInt(DestroyPCQuest::COUNT_KEY, 0), 2);
}

}  // namespace
