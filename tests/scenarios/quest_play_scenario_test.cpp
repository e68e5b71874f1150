// The autopilot plays the side quests that ask something of the player, on the first shipped
// level, to a win: it walks onto the elevator card and the coin boxes, and breaks the computer
// and the safe. The monsters are held where they stand and cannot die, so the quest
// decides the match rather than a fight; the card's, the computer's and the safe's early window
// (done early, they only open a hunt for everyone left) is over before the autopilot starts.

#include <gtest/gtest.h>

#include <functional>

#include "autopilot/autopilot.h"
#include "autopilot/quest_objectives.h"
#include "characters/character.h"
#include "engine/core/engine.h"
#include "game/world_api.h"
#include "quests/collection_quest.h"
#include "quests/destroy_pc_quest.h"
#include "quests/objective_quests.h"
#include "quests/quest_target.h"
#include "quests/quest_world.h"
#include "quests/safe_coin_quest.h"

namespace {

using hh::LevelResult;
using hh::Role;
using quest_test::QuestWorld;

constexpr int DISPLAY_LEVEL = 6;  // the stored last quest decides, and the quests place their own objects

struct QuestCase {
  const char* kind;
  std::function<void(QuestWorld&)> add;  // lists the quest and what it needs
  std::function<bool(const hh::SideQuest&)> done;
};

bool ObjectiveDone(const hh::SideQuest& quest) { return static_cast<const hh::ObjectiveQuest&>(quest).IsObjectiveDone(); }
bool AllTaken(const hh::SideQuest& quest) {
  const auto& collection = static_cast<const hh::CollectionQuest&>(quest);
  return !collection.Targets().empty() && collection.TakenCount() == static_cast<int>(collection.Targets().size());
}

// The computer's model, placed at one of the level's object points, stands in for the safe.
void PlaceSafe(QuestWorld& world) {
  const engine::Vector3 at = world.level().worldAPI->ObjectSpawnPoints.back()->transform().position();
  engine::GameObject& safe = world.engine.Instantiate(*world.engine.templates().Find("quest_computer"), at,
                                                      engine::IdentityRotation(), &world.level().transform());
  safe.GetComponent<hh::QuestTarget>()->quest = "Safe";
}

const QuestCase CASES[] = {
    {"Find",
     [](QuestWorld& w) { w.AddQuest<hh::FindQuest>("Card").KeyPrefab = w.engine.templates().Find("quest_key_card"); },
     ObjectiveDone},
    {"Computer",
     [](QuestWorld& w) { w.AddQuest<hh::DestroyPCQuest>("Computer").PC = w.engine.templates().Find("quest_computer"); },
     ObjectiveDone},
    {"Safe",
     [](QuestWorld& w) {
       PlaceSafe(w);
       w.AddQuest<hh::DestroyToiletQuest>("Safe");
     },
     ObjectiveDone},
    {"CoinBox",
     [](QuestWorld& w) { w.AddQuest<hh::SafeCoinQuest>("Boxes").coinSafePfbs = w.engine.templates().Find("quest_coin_box"); },
     AllTaken},
};

// A monster that neither moves nor can be killed: nobody's target, nobody's threat.
void HoldOutOfTheWay(hh::Character& monster) {
  monster.SetCanMove(false);
  monster.CanDie = false;
}

// The quest began long enough ago that its objective wins at once.
void CloseTheEarlyWindow(hh::ObjectiveQuest& quest) { quest.startTime -= hh::ObjectiveQuest::KILL_ALL_WINDOW; }

void PrintTo(const QuestCase& c, std::ostream* out) { *out << c.kind; }

class QuestPlayScenario : public ::testing::TestWithParam<QuestCase> {};

TEST_P(QuestPlayScenario, TheAutopilotDoesTheQuestAndWins) {
  const QuestCase& c = GetParam();
  QuestWorld world;
  world.AddQuest<hh::KillQuest>("Kill");
  c.add(world);
  autopilot::InstallAutopilot(world.engine);
  world.PlayQuestAt(Role::Human, DISPLAY_LEVEL);
  ASSERT_STREQ(world.manager().CurrentKind(), c.kind);
  for (hh::Character* monster : world.Others(false)) HoldOutOfTheWay(*monster);
  ASSERT_FALSE(autopilot::OpenQuestObjectives().empty()) << "the quest asks nothing of the player";
  hh::SideQuest& quest = *world.manager().CurrentQuest();
  if (auto* objective = dynamic_cast<hh::ObjectiveQuest*>(&quest)) CloseTheEarlyWindow(*objective);
  const int frames = static_cast<int>(world.level().levelTime * 60);
  for (int i = 0; i < frames && world.level().Result() == LevelResult::NotDecided && world.player().IsAlive; ++i) {
    world.Frames(1);
  }
  EXPECT_TRUE(c.done(quest)) << "the objective was not reached within the level time";
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
}

INSTANTIATE_TEST_SUITE_P(EveryQuestKind, QuestPlayScenario, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
