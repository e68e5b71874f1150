// The autopilot's hands on the screens: pressing the same buttons a player would, a run goes
// from the lobby through the role offer and a match to its result screen and the next level.

#include <gtest/gtest.h>

#include "game/match_fixture.h"
#include "progression/profile.h"
#include "ui/hud/match_prompts.h"
#include "ui/match/ui_win.h"
#include "ui/screen_pilot.h"
#include "ui/ui_controller.h"

namespace {

using hh::GameState;

struct PilotTest : ::testing::Test, testing_support::MatchFixture {
  bool RunUntilState(GameState wanted, float seconds = 10) { return RunUntil(wanted, seconds); }
};

TEST_F(PilotTest, PlaysFromTheLobbyAndCollectsTheWinOnTheResultScreen) {
  ASSERT_TRUE(booted);
  hh::MatchPrompts& prompts = hh::MatchPrompts::Create(engine);
  prompts.autoConfirmSeconds = 0;
  ASSERT_TRUE(RunUntilLobby());
  level().isForcePlayerRole = true;
  level().playerRole = hh::Role::Human;
  game().dataLevel.displayLevel = 4;  // COLLECT is offered from level 3 on
  ASSERT_TRUE(RunUntilState(GameState::IN_GAME));  // PLAY was pressed for the player
  const int gold = game().GetProfile().GetGold();
  KillSide(false, nullptr);
  ASSERT_TRUE(RunUntilState(GameState::END_GAME));
  ASSERT_TRUE(RunUntil(GameState::LOBBY, 10));  // COLLECT, then the next level's lobby
  EXPECT_EQ(game().GetProfile().GetGold(), gold + 100);
  EXPECT_FALSE(hh::UiController::Instance()->IsShown(hh::Screen::Win));
}

TEST_F(PilotTest, DeclinesTheRoleOffer) {
  ASSERT_TRUE(booted);
  ASSERT_TRUE(RunUntilLobby());
  game().GameStateController->ChangeState(GameState::CHOOSE_ROLE);
  Frames(1);
  ASSERT_TRUE(hh::UiController::Instance()->IsShown(hh::Screen::RolePopup));
  hh::ScreenPilot pilot;
  for (int i = 0; i < 60 && state() == GameState::CHOOSE_ROLE; ++i) {
    pilot.Tick(engine::Time::unscaledTime());
    Frames(1);
  }
  EXPECT_NE(state(), GameState::CHOOSE_ROLE);
  EXPECT_FALSE(hh::UiController::Instance()->IsShown(hh::Screen::RolePopup));
}

}  // namespace
