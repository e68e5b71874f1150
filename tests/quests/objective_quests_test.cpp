// The card, the safe and the plants on the first shipped level: the objective done late wins
// at once, done early with others alive it waits for the last of them; the plants decide
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/character.h"
#include "collectibles/quest_key.h"
#include "engine/core/time.h"
#include "game/world_api.h"
#include "quest_world.h"
#include "quests/objective_quests.h"
#include "quests/quest_target.h"

namespace {

using hh::LevelResult;
using hh::Role;
using quest_test::QuestWorld;

// Plays the objective quests in whole matches and compares the level's result, the panel's mission
// line and the QuestGoal given to the player. For the card, the player is moved onto the key the
// quest has placed; for safes and plants, the tests create QuestTarget objects and call Report()
// on them. For card and safe, the time since startTime picks the path: past 40 s the objective
// wins at once, before that the quest enters isKillAllMode and waits for the deaths. The plants
// raise the completion event but leave the result open.
class FindQuestTest : public ::testing::Test {
 protected:
  void Play() {
    world.AddQuest<hh::KillQuest>("Kill");
    for (const char* name : {"CardA", "CardB"}) {
      // Both card quests get the template, since a FindQuest without KeyPrefab cannot run and the
      // manager would start the elimination quest instead.
      world.AddQuest<hh::FindQuest>(name).KeyPrefab = world.engine.templates().Find("quest_key_card");
    }
    world.Play(Role::Human, 5);
    // The cast is unchecked and the null test below cannot catch a wrong type. It holds because
    // display level 5 chooses index 2, which is CardB.
    quest = static_cast<hh::FindQuest*>(world.manager().CurrentQuest());
    ASSERT_NE(quest, nullptr);
    world.hub().OnShowEnemy.AddListener([this] { ++reveals; });
  }
  hh::QuestKey* Card() { return world.engine.FindObjectOfType<hh::QuestKey>(); }
  // The player walks onto the card and takes it.
  void TakeTheCard() {
    hh::QuestKey* card = Card();
    ASSERT_NE(card, nullptr);
    world.player().SetPosition(card->transform().position());
    // Nothing here calls the card: the pick-up has to come from the game's own frames once the
    // player stands on it.
    world.Frames(3);
    ASSERT_TRUE(card->IsTaken());
  }

  QuestWorld world;
  hh::FindQuest* quest = nullptr;
  int reveals = 0;
};

TEST_F(FindQuestTest, TheCardLiesAtAnObjectPointAndTakingItLateWinsAtOnce) {
  Play();
  EXPECT_EQ(quest->panel.MissionText(), hh::FindQuest::FIND_CARD);
  EXPECT_FALSE(quest->panel.IconShown());
  bool atAPoint = false;
  // Any of the level's object points will do, as the test does not fix which one the quest picks.
  for (const auto& point : world.level().worldAPI->ObjectSpawnPoints) {
    atAPoint = atAPoint || engine::Distance(point->transform().position(), Card()->transform().position()) < 1e-3f;
  }
  EXPECT_TRUE(atAPoint);
  quest->startTime = engine::Time::unscaledTime() - 65;  // the 40 s count total time, pauses too
  TakeTheCard();
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
  EXPECT_EQ(reveals, 1) << "the enemies are revealed";
  EXPECT_TRUE(quest->panel.IconShown());
  EXPECT_EQ(quest->panel.MissionText(), hh::FindQuest::CARD_COLLECTED);
  // The line about the collected card is shown for a while first; 1.6 s later it has given way to
  // the next one.
  world.Seconds(1.6f);
  EXPECT_EQ(quest->panel.MissionText(), hh::SideQuest::NEXT_FLOOR);
}

TEST_F(FindQuestTest, TheCardTakenEarlyWithOthersAliveWinsWhenTheLastOfThemDies) {
  Play();
  const hh::QuestGoal card = world.Goal();
  EXPECT_EQ(card.action, hh::QuestGoal::Action::Take);
  // Comparing whole vectors also proves that the card is the only target. The goal was fetched
  // before the pick-up, after which it changes to Eliminate.
  EXPECT_EQ(card.targets, std::vector<engine::GameObject*>{&Card()->gameObject()});
  TakeTheCard();
  EXPECT_TRUE(quest->isKillAllMode);
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Eliminate) << "the player now hunts the rest";
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  world.Seconds(1.6f);
  EXPECT_EQ(quest->panel.MissionText(), hh::ObjectiveQuest::KILL_ALL);
  // Only the side against the human player is killed. KillEveryoneElse() would take the allies too
  // and could not show that they do not matter.
  world.KillSide(false, nullptr);
  EXPECT_EQ(world.level().Result(), LevelResult::Win) << "the human allies left alive do not hold the win back";
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Nothing);
}

class TargetQuestTest : public ::testing::Test {
 protected:
  // The goal holds game objects, not components, so the target is looked up by its object's
  // address. Asking only whether it is contained leaves room for targets the level has of its own.
  static bool Lists(const hh::QuestGoal& goal, hh::QuestTarget& target) {
    return std::find(goal.targets.begin(), goal.targets.end(), &target.gameObject()) != goal.targets.end();
  }
  // `count` breakables of the level counting for `kind`.
  std::vector<hh::QuestTarget*> Targets(const char* kind, int count) {
    // Bare objects with a QuestTarget and no BreakableObject, which is why the tests call Report()
    // themselves. The engine owns them; the pointers are only borrowed. The match tests create
    // them before Play(), so they are there when the quest starts.
    std::vector<hh::QuestTarget*> targets;
    for (int i = 0; i < count; ++i) {
      hh::QuestTarget& target = world.engine.CreateGameObject("Target").AddComponent<hh::QuestTarget>();
      target.quest = kind;
      targets.push_back(&target);
    }
    return targets;
  }
  QuestWorld world;
  int completions = 0;
};

TEST_F(TargetQuestTest, BreakingTheSafeLateWinsAndASecondBreakIsNotHeard) {
  std::vector<hh::QuestTarget*> safes = Targets("Safe", 2);
  world.AddQuest<hh::KillQuest>("Kill");
  // Listed second on purpose: display level 4 chooses index 1.
  hh::DestroyToiletQuest& quest = world.AddQuest<hh::DestroyToiletQuest>("Safe");
  world.AddQuest<hh::KillQuest>("Kill2");
  world.Play(Role::Human, 4);
  ASSERT_EQ(world.manager().CurrentQuest(), &quest);
  EXPECT_EQ(quest.panel.MissionText(), hh::DestroyToiletQuest::BREAK_SAFE);
  world.hub().OnSideQuestCompleted.AddListener([this] { ++completions; });
  const hh::QuestGoal toBreak = world.Goal();
  EXPECT_EQ(toBreak.action, hh::QuestGoal::Action::Break);
  EXPECT_TRUE(Lists(toBreak, *safes[0]) && Lists(toBreak, *safes[1]));
  // 41 s back is just past the 40 s mark, so the report below wins with the enemies still alive.
  quest.startTime -= 41;
  safes[0]->Report();
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
  EXPECT_TRUE(world.manager().IsCurrentQuestCompleted());
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Nothing);
  EXPECT_EQ(quest.panel.MissionText(), hh::DestroyToiletQuest::SAFE_LOOTED);
  // The second safe reports after the quest is done; the count of one shows that the event is not
  // raised again.
  safes[1]->Report();
  EXPECT_EQ(completions, 1);
}

TEST_F(TargetQuestTest, BreakingTheSafeEarlyWaitsForTheOthersToDie) {
  std::vector<hh::QuestTarget*> safes = Targets("Safe", 1);
  world.AddQuest<hh::KillQuest>("Kill");
  hh::DestroyToiletQuest& quest = world.AddQuest<hh::DestroyToiletQuest>("Safe");
  world.Play(Role::Human, 4);
  // startTime is left alone, so this report comes early and does not win by itself.
  safes[0]->Report();
  EXPECT_TRUE(quest.isKillAllMode);
  world.Seconds(1.1f);
  EXPECT_EQ(quest.panel.MissionText(), hh::ObjectiveQuest::KILL_ALL);
  world.KillEveryoneElse();
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
}

TEST_F(TargetQuestTest, OnlyTargetsOfTheRunningQuestsKindCount) {
  std::vector<hh::QuestTarget*> plants = Targets("Plant", 1);
  std::vector<hh::QuestTarget*> safes = Targets("Safe", 1);
  world.AddQuest<hh::KillQuest>("Kill");
  hh::DestroyToiletQuest& quest = world.AddQuest<hh::DestroyToiletQuest>("Safe");
  world.Play(Role::Human, 4);
  // Already late before the plant reports, so a quest that ignored the kind would win on the
  // plant. The result stays open until the safe reports.
  quest.startTime -= 41;
  plants[0]->Report();
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  safes[0]->Report();
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
}

TEST_F(TargetQuestTest, BreakingAllSevenPlantsCompletesTheQuestWithoutEndingTheMatch) {
  // One more than the seven the quest needs, so that a plant is left over to break after
  // completion.
  std::vector<hh::QuestTarget*> plants = Targets("Plant", 8);
  // Listed first, with no elimination quest before it, because display level 1 chooses index 0.
  hh::DestroyPlantQuest& quest = world.AddQuest<hh::DestroyPlantQuest>("Plants");
  world.Play(Role::Human, 1);
  ASSERT_EQ(world.manager().CurrentQuest(), &quest);
  world.Frames(1);  // the quest listens from its first frame
  world.hub().OnSideQuestCompleted.AddListener([this] { ++completions; });
  EXPECT_EQ(quest.panel.MissionText(), hh::DestroyPlantQuest::BREAK_PLANTS);
  for (int i = 0; i < 6; ++i) plants[static_cast<size_t>(i)]->Report();
  EXPECT_FLOAT_EQ(quest.panel.Progress(), 6.0f / 7.0f);
  const hh::QuestGoal left = world.Goal();
  EXPECT_EQ(left.action, hh::QuestGoal::Action::Break);
  // Both unbroken plants are offered although one more is enough to finish.
  EXPECT_TRUE(Lists(left, *plants[6]) && Lists(left, *plants[7]));
  EXPECT_FALSE(Lists(left, *plants[0])) << "a broken plant is no longer a target";
  EXPECT_EQ(completions, 0);
  plants[6]->Report();
  // The seventh report completed the quest, so the eighth neither raises current above 7 nor
  // raises the event again.
  plants[7]->Report();
  EXPECT_EQ(quest.current, 7);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(quest.panel.Progress(), 1);
  EXPECT_EQ(quest.panel.MissionText(), hh::DestroyPlantQuest::ALL_DESTROYED);
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Eliminate) << "the plants decide nothing";
  world.Seconds(1.6f);
  EXPECT_EQ(quest.panel.MissionText(), hh::SideQuest::NEXT_FLOOR);
}

TEST_F(TargetQuestTest, APlantQuestOnALevelWithTooFewPlantsCannotRun) {
  // Counted before the two new plants are made, hence the + 2. A level with none of its own gives
  // 2: a plantCount of 3 is refused and 2 accepted.
  const int plants = hh::QuestTarget::CountFor(world.engine, "Plant") + 2;
  Targets("Plant", 2);
  hh::DestroyPlantQuest& quest = world.AddQuest<hh::DestroyPlantQuest>("Plants");
  quest.plantCount = plants + 1;
  std::string why;
  // CanRun() is asked directly, without a match, and its reason must carry both numbers so that a
  // level's author can correct the setting.
  EXPECT_FALSE(quest.CanRun(why));
  EXPECT_EQ(why, "plantCount is " + std::to_string(plants + 1) + " but the level has " + std::to_string(plants) +
                     " plants marked as its QuestTarget");
  quest.plantCount = plants;
  EXPECT_TRUE(quest.CanRun(why));
}

}  // namespace
