// The side-quest manager on the first shipped level: which quest a match gets, when it starts,
// the panel's flight to the top and its hiding around the end and the revive, and the fall-back
// to the elimination quest when the level lacks a quest's objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "quests/objective_quests.h"
#include "quest_world.h"

namespace {

using hh::Role;
using hh::SideQuestManager;
using quest_test::QuestWorld;

// Tests the choice of a quest by calling ChooseQuest() and GetNewQuest() directly, and the rest by
// running matches and watching which quest object becomes active. The preference OldQuest links
// one match to the next: a stored index is replayed from display level 6 on, a win resets it to
// -1, and -1 makes the manager draw from excludeQuests. Where the chosen quest cannot run or is
// not listed, index 0 is played and a log line gives the reason.
class SideQuestManagerTest : public ::testing::Test {
 protected:
  void ListThreeQuests() {
    kill = &world.AddQuest<hh::KillQuest>("Kill");
    others[0] = &world.AddQuest<hh::NoQuest>("NothingA");
    others[1] = &world.AddQuest<hh::NoQuest>("NothingB");
  }
  // A preference never written reads as -1, the same as one cleared by a win.
  int Stored() { return engine::Prefs::GetInt("OldQuest", -1); }

  QuestWorld world;
  hh::KillQuest* kill = nullptr;
  hh::NoQuest* others[2] = {};
};

TEST_F(SideQuestManagerTest, ChoosesTheQuestFromTheDisplayLevelAndTheStoredQuest) {
  ListThreeQuests();
  struct Case {
    int displayLevel;
    int stored;
    int expected;
    int storedAfter;
  };
  // Levels 1 to 3 give index 0, level 4 gives 1 and level 5 gives 2, whatever is stored; levels 6
  // and 11 return the stored index. No row changes the stored value.
  const Case cases[] = {{1, 2, 0, 2}, {2, -1, 0, -1}, {3, 1, 0, 1}, {4, 2, 1, 2},
                        {5, 1, 2, 1}, {6, 2, 2, 2},   {11, 1, 1, 1}};
  for (const Case& c : cases) {
    engine::Prefs::SetInt("OldQuest", c.stored);
    EXPECT_EQ(world.manager().ChooseQuest(c.displayLevel), c.expected) << "display level " << c.displayLevel;
    EXPECT_EQ(Stored(), c.storedAfter) << "display level " << c.displayLevel;
  }
}

TEST_F(SideQuestManagerTest, FromLevelSixAReplayKeepsTheQuestAndEachWinDrawsFromTheBag) {
  ListThreeQuests();
  engine::Prefs::SetInt("OldQuest", -1);
  const int first = world.manager().ChooseQuest(6);
  EXPECT_EQ(Stored(), first) << "the drawn quest is kept for a replay";
  EXPECT_EQ(world.manager().ChooseQuest(6), first) << "a lost level is replayed with its quest";
  // Four wins in a row, each clearing the stored quest: the bag of 0, 0, 1, 2 is used up.
  world.manager().excludeQuests.clear();
  std::vector<int> drawn;
  for (int win = 0; win < 4; ++win) {
    // Does by hand what a won match does. Without it the next call would return the stored quest
    // and draw nothing.
    engine::Prefs::SetInt("OldQuest", -1);
    drawn.push_back(world.manager().ChooseQuest(6 + win));
  }
  // The order of the draws is not fixed, so only the sorted content is compared.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_TRUE(world.manager().excludeQuests.empty());
  EXPECT_NE(world.manager().GetNewQuest(), -1) << "an empty bag is filled again";
  // Despite its name, the list holds what is still to be drawn: refilled with four entries and one
  // taken, it has three left.
  EXPECT_EQ(world.manager().excludeQuests.size(), 3u);
}

TEST_F(SideQuestManagerTest, AWinClearsTheStoredQuest) {
  ListThreeQuests();
  engine::Prefs::SetInt("OldQuest", 0);
  // At display level 7 the stored 0 is replayed and stays stored, so the change to -1 below can
  // only come from the win.
  world.Play(Role::Human, 7);
  ASSERT_EQ(Stored(), 0);
  world.level().EndGame(hh::LevelResult::Win);
  EXPECT_EQ(Stored(), -1);
}

TEST_F(SideQuestManagerTest, TheQuestStartsThreePointSixSecondsAfterTheLevelStarts) {
  ListThreeQuests();
  world.game().dataLevel.displayLevel = 4;
  // Start() and not Play(), because Play() returns only after the quest has started and the
  // moments before it would be missed.
  world.Start(Role::Human);  // the level starts now
  world.Seconds(3.5f);
  EXPECT_FALSE(world.manager().IsStarted());
  EXPECT_FALSE(others[0]->gameObject().activeSelf());
  // 3.5 s was just short of the 3.6 s delay, and 3.7 s is just past it.
  world.Seconds(0.2f);
  EXPECT_TRUE(world.manager().IsStarted());
  EXPECT_EQ(world.manager().currentQuest, 1);
  EXPECT_EQ(world.manager().CurrentQuest(), others[0]);
  EXPECT_TRUE(others[0]->gameObject().activeSelf());
  EXPECT_FALSE(kill->gameObject().activeSelf());
  EXPECT_FALSE(others[1]->gameObject().activeSelf());
}

TEST_F(SideQuestManagerTest, ThePanelFliesFromTheMiddleToTheTopAndShrinks) {
  ListThreeQuests();
  world.game().dataLevel.displayLevel = 4;
  world.Start(Role::Human);
  world.Seconds(3.7f);
  engine::GameObject& panel = world.manager().PanelRoot();
  const engine::Vector3& begin = world.manager().beginTween;
  const engine::Vector3& end = world.manager().endTween;
  EXPECT_EQ(engine::ui::RectOf(panel).anchoredPosition, engine::Vector2(begin.x, begin.y));
  // The quest started at 3.6 s and the clock is now at about 4.5, so 0.9 s have passed and the
  // panel still rests in the middle.
  world.Seconds(0.8f);
  EXPECT_EQ(engine::ui::RectOf(panel).anchoredPosition, engine::Vector2(begin.x, begin.y)) << "a second's pause first";
  // About 2.2 s after the start, the pause of one second and the flight are both over.
  world.Seconds(1.3f);
  EXPECT_NEAR(engine::ui::RectOf(panel).anchoredPosition.y, end.y, 1e-3f);
  EXPECT_NEAR(panel.transform().localScale().x, SideQuestManager::PANEL_END_SCALE, 1e-4f);
}

TEST_F(SideQuestManagerTest, ThePanelHidesAfterTheEndAndShowsForTheReviveWhichTheQuestsHear) {
  ListThreeQuests();
  world.Play(Role::Human, 4);
  hh::QuestPanel& panel = others[0]->panel;
  ASSERT_TRUE(panel.root.Get());
  EXPECT_TRUE(panel.root->activeInHierarchy());
  EXPECT_TRUE(world.manager().panelShown);
  world.player().CanDie = true;
  world.player().Die(nullptr);
  ASSERT_TRUE(world.RunUntil(hh::GameState::END_GAME));
  world.Seconds(0.3f);
  EXPECT_TRUE(others[0]->gameObject().activeSelf()) << "the end screen opens first";
  // The quest was still active 0.3 s after the end and is hidden by 0.6 s, so the delay lies
  // between the two.
  world.Seconds(0.3f);
  EXPECT_FALSE(others[0]->gameObject().activeSelf());
  EXPECT_FALSE(panel.root->activeInHierarchy());
  EXPECT_FALSE(world.manager().panelShown);
  int revives = 0;
  // Added before Revive(), so the count shows that the event is raised exactly once.
  world.hub().OnReviveLevel.AddListener([&] { ++revives; });
  world.game().Revive();
  world.Frames(1);
  EXPECT_TRUE(others[0]->gameObject().activeSelf());
  EXPECT_TRUE(panel.root->activeInHierarchy());
  EXPECT_TRUE(world.manager().panelShown);
  EXPECT_EQ(revives, 1);
}

TEST_F(SideQuestManagerTest, AQuestTheLevelCannotRunFallsBackToTheEliminationWithALogLine) {
  world.AddQuest<hh::KillQuest>("Kill");
  hh::FindQuest& card = world.AddQuest<hh::FindQuest>("Card");  // no card template
  // Display level 5 chooses index 2, so this is the quest that is refused and named in the log;
  // the one at index 1 is never tried.
  world.AddQuest<hh::FindQuest>("Card2");
  // The capture must exist before Play(), as the refusal is logged while the match runs up to the
  // quest's start.
  quest_test::LogCapture log;
  world.Play(Role::Human, 5);
  EXPECT_EQ(world.manager().currentQuest, 0);
  EXPECT_FALSE(card.gameObject().activeSelf());
  EXPECT_EQ(world.manager().CurrentKind(), std::string("Kill"));
  EXPECT_TRUE(log.Has("Level1: side quest 2 cannot run (FindQuest has no KeyPrefab)")) << log.lines.size();
  world.KillSide(false, nullptr);
  EXPECT_EQ(world.level().Result(), hh::LevelResult::Win) << "the elimination decides the match";
}

TEST_F(SideQuestManagerTest, ALevelWithoutTheListedIndexPlaysTheElimination) {
  // With a single quest listed, the index 2 that display level 5 asks for does not exist.
  world.AddQuest<hh::KillQuest>("Kill");
  quest_test::LogCapture log;
  world.Play(Role::Human, 5);
  EXPECT_EQ(world.manager().currentQuest, 0);
  EXPECT_TRUE(log.Has("the level lists no quest at index 2"));
}

TEST_F(SideQuestManagerTest, TheEliminationQuestNamesTheOtherSide) {
  hh::KillQuest& quest = world.AddQuest<hh::KillQuest>("Kill");
  world.Play(Role::Human, 1);
  EXPECT_EQ(quest.panel.MissionText(), hh::KillQuest::KILL_MONSTERS);
  world.level().playerRole = Role::Kira;
  // Init() builds the mission line again from the role just changed, which spares a second match
  // as Kira.
  quest.Init();
  EXPECT_EQ(quest.panel.MissionText(), hh::KillQuest::KILL_HUMANS);
}

}  // namespace
