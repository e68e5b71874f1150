// Whole matches on the first shipped level, driven through the real game states from the lobby
// to the result and on to the next lobby. Deaths are injected the way weapons cause them.

#include <gtest/gtest.h>

#include <string>

#include "characters/character.h"
#include "engine/nav/nav_mesh.h"
#include "game/match_fixture.h"
#include "ui/ui_controller.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

class MatchScenario : public ::testing::Test {
 protected:
  MatchScenario() : f([](BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {}

  // From the lobby into the match as a human; every character stands on the navigation mesh.
  void PlayIn() {
    ASSERT_TRUE(f.booted);
    f.StartMatch(Role::Human);
    ASSERT_EQ(f.level().setUpError, "");
    ASSERT_GE(f.level().characters.size(), 2u);
    for (const auto& c : f.level().characters) {
      engine::NavMeshHit hit;
      EXPECT_TRUE(engine::NavMesh::SamplePosition(c->transform().position(), hit, 1.0f)) << c->name();
    }
  }
  // The player kills every monster; the slow-motion finish leads to the win.
  void WinByThePlayersHand() {
    f.KillSide(false, &f.player());
    EXPECT_EQ(f.level().Result(), LevelResult::Win);
    ASSERT_TRUE(f.RunUntil(GameState::END_GAME, 5));
  }
  // From the end screen to the lobby of the level that comes next.
  void GoOn() {
    f.Seconds(0.6f);
    f.game().LoadLevel();
    ASSERT_TRUE(f.RunUntilLobby());
    EXPECT_EQ(f.state(), GameState::LOBBY);
  }
  std::string LevelKey() { return "Level" + std::to_string(f.game().dataLevel.level); }

  MatchFixture f;
};

TEST_F(MatchScenario, AWinPaysOutAndLeadsToTheNextLevelsLobby) {
  PlayIn();
  WinByThePlayersHand();
  f.Seconds(0.6f);
  EXPECT_TRUE(UiController::Instance()->IsShown(Screen::Win));
  EXPECT_EQ(f.game().dataLevel.displayLevel, 2);
  GoOn();
  EXPECT_NE(f.engine.scenes().FindByName(LevelKey()), nullptr);
  EXPECT_EQ(f.game().dataLevel.displayLevel, 2);
  EXPECT_TRUE(f.level().characters.empty());  // the next match has not been set up yet
}

TEST_F(MatchScenario, ALossShowsTheLoseScreenAndReplaysTheSameLevel) {
  PlayIn();
  const std::string key = LevelKey();
  f.Seconds(5.1f);  // past the protection
  ASSERT_TRUE(f.player().Die(nullptr));
  f.Frames(1);
  ASSERT_EQ(f.state(), GameState::END_GAME);
  EXPECT_EQ(f.level().Result(), LevelResult::Lose);
  f.Seconds(0.6f);
  EXPECT_TRUE(UiController::Instance()->IsShown(Screen::Lose));
  GoOn();
  EXPECT_EQ(LevelKey(), key);
  EXPECT_EQ(f.game().dataLevel.displayLevel, 1);
}

TEST_F(MatchScenario, ARevivedPlayerPlaysOnAndWins) {
  PlayIn();
  f.Seconds(5.1f);
  ASSERT_TRUE(f.player().Die(nullptr));
  f.Frames(1);
  ASSERT_EQ(f.state(), GameState::END_GAME);
  f.game().Revive();
  ASSERT_EQ(f.state(), GameState::REVIVE);
  EXPECT_TRUE(f.player().IsAlive);
  ASSERT_TRUE(f.RunUntil(GameState::IN_GAME, 3));
  EXPECT_EQ(f.level().Result(), LevelResult::NotDecided);
  WinByThePlayersHand();
  EXPECT_EQ(f.game().dataLevel.displayLevel, 2);
  GoOn();
  EXPECT_NE(f.engine.scenes().FindByName(LevelKey()), nullptr);
}

}  // namespace
