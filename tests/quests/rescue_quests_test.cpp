// The baby quests on the first shipped level: the key placed and taken, the lines shown, the
// match left to its own end, and the saved baby beside the player after a win.

#include <gtest/gtest.h>

#include "characters/character.h"
#include "collectibles/quest_key.h"
#include "quest_world.h"
#include "quests/rescue_quests.h"

namespace {

using hh::LevelResult;
using hh::Role;
using quest_test::QuestWorld;

// Runs both baby quests through one templated Play<Q>(), which hands the quest its key template,
// lists it alone and starts display level 1, where index 0 is chosen. TakeTheKey() then moves the
// player onto the placed key and lets frames pass. Taking the key completes either quest without
// deciding the match, which still ends by elimination. After a win, and only with babyPrefab set,
// the tests look for a baby among the level's children.
class RescueQuestTest : public ::testing::Test {
 protected:
  template <class Q>
  Q& Play() {
    Q& quest = world.AddQuest<Q>("Rescue");
    quest.keyPrefab = world.engine.templates().Find("quest_door_key");
    world.Play(Role::Human, 1);
    // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this one
    // returns the quest.
    EXPECT_EQ(world.manager().CurrentQuest(), &quest);
    world.Frames(1);
    world.hub().OnSideQuestCompleted.AddListener([this] { ++completions; });
    return quest;
  }
  void TakeTheKey() {
    hh::QuestKey* key = world.engine.FindObjectOfType<hh::QuestKey>();
    ASSERT_NE(key, nullptr) << "the quest places its key";
    world.player().SetPosition(key->transform().position());
    world.Frames(3);
    ASSERT_TRUE(key->IsTaken());
  }
  QuestWorld world;
  int completions = 0;
};

TEST_F(RescueQuestTest, TheSavedBabysKeyCompletesTheQuestButNotTheMatch) {
  hh::SaveBabyQuest& quest = Play<hh::SaveBabyQuest>();
  EXPECT_EQ(quest.panel.MissionText(), hh::SaveBabyQuest::SAVE_BABY);
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Take);
  TakeTheKey();
  EXPECT_TRUE(quest.IsCompleted());
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Eliminate) << "the key taken, the level's end decides";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(quest.panel.MissionText(), hh::SaveBabyQuest::BABY_SAVED);
  world.Seconds(1.6f);
  EXPECT_EQ(quest.panel.MissionText(), hh::SideQuest::NEXT_FLOOR);
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  world.KillSide(false, nullptr);
  EXPECT_EQ(world.level().Result(), LevelResult::Win) << "the elimination still decides, the quest being at index 0";
}

TEST_F(RescueQuestTest, AfterAWinTheBabyStandsBesideThePlayer) {
  hh::SaveBabyQuest& quest = Play<hh::SaveBabyQuest>();
  // Setting the template after the match has begun is early enough, because the baby is placed
  // only once the match is won.
  quest.babyPrefab = world.engine.templates().Find("quest_baby");
  world.KillSide(false, nullptr);
  ASSERT_EQ(world.level().Result(), LevelResult::Win);
  world.Frames(1);
  engine::GameObject* baby = nullptr;
  // The baby is searched among the level's direct children under its template's name, so a change
  // of parent or name breaks this test.
  for (engine::Transform* child : world.level().transform().children()) {
    if (child->gameObject().name == "quest_baby") baby = &child->gameObject();
  }
  ASSERT_NE(baby, nullptr);
  const engine::Vector3 beside = world.player().transform().position() + engine::Vector3(3, 0, 0);
  EXPECT_LT(engine::Distance(baby->transform().position(), beside), 0.05f);
}

TEST_F(RescueQuestTest, ALostMatchLeavesTheBabyWhereItIs) {
  hh::SaveBabyQuest& quest = Play<hh::SaveBabyQuest>();
  // The template is given here too, so that the missing baby comes from the loss and not from
  // having nothing to place.
  quest.babyPrefab = world.engine.templates().Find("quest_baby");
  world.player().CanDie = true;
  world.player().Die(nullptr);
  world.Frames(1);
  for (engine::Transform* child : world.level().transform().children()) EXPECT_NE(child->gameObject().name, "quest_baby");
}

TEST_F(RescueQuestTest, TheRoomKeyShowsItsIconAndTellsToOpenTheDoor) {
  hh::BabyFindQuest& quest = Play<hh::BabyFindQuest>();
  EXPECT_EQ(quest.panel.MissionText(), hh::BabyFindQuest::FIND_KEY);
  EXPECT_FALSE(quest.panel.IconShown());
  TakeTheKey();
  EXPECT_TRUE(quest.panel.IconShown());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(quest.panel.MissionText(), hh::BabyFindQuest::KEY_COLLECTED);
  world.Seconds(1.6f);
  // Unlike the saved baby's quest, which goes on to NEXT_FLOOR, this one ends on the line about
  // the door.
  EXPECT_EQ(quest.panel.MissionText(), hh::BabyFindQuest::OPEN_DOOR);
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
}

}  // namespace
