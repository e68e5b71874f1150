// Which screens the game states open and close, from the lobby through a match to each result,
// and the controller's own openings.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ui/framework/dialogs.h"
#include "ui/framework/ui_canvas.h"
#include "ui/screens_fixture.h"
#include "ui/ui_controller.h"

namespace {

using hh::GameState;
using hh::Screen;

struct UiControllerTest : ::testing::Test, screens_test::ScreensFixture {
  hh::UiController& ui() { return *hh::UiController::Instance(); }
  // Every screen name that is open now.
  std::vector<Screen> Open() {
    std::vector<Screen> open;
    for (int i = 0; i < static_cast<int>(Screen::Count); ++i) {
      const auto s = static_cast<Screen>(i);
      if (s != Screen::HideButton && s != Screen::PlayerControlCanvas && ui().IsShown(s)) open.push_back(s);
    }
    return open;
  }
  void ExpectOpen(std::vector<Screen> expected, const char* when) {
    EXPECT_EQ(Open(), expected) << when;
  }
};

TEST_F(UiControllerTest, EachGameStateOpensItsScreens) {
  ASSERT_TRUE(RunUntilLobby());
  Seconds(3);  // the camera's glide to the lobby station ends, and the lobby opens
  ExpectOpen({Screen::UpgradePanel, Screen::CoinDisplay, Screen::MainLobby}, "lobby");

  game().GameStateController->ChangeState(GameState::CHOOSE_ROLE);
  ExpectOpen({Screen::CoinDisplay, Screen::RolePopup}, "role choice");  // the lobby and the panel went with the lobby state

  level().isForcePlayerRole = true;
  level().playerRole = hh::Role::Kira;
  game().GameStateController->ChangeState(GameState::SHOW_ROLE);
  ExpectOpen({Screen::CoinDisplay, Screen::ShowRole}, "reveal");

  ASSERT_TRUE(RunUntil(GameState::PRE_START_GAME));
  ExpectOpen({Screen::LevelInfo, Screen::PlayerHUD, Screen::InGameCanvas, Screen::NextBotLens}, "count-down, a monster");

  ASSERT_TRUE(RunUntil(GameState::IN_GAME));
  ExpectOpen({Screen::LevelInfo, Screen::PlayerHUD, Screen::InGameCanvas, Screen::NextBotLens, Screen::PauseButton},
             "match");

  KillSide(true, &player());  // the monster player catches every human
  ASSERT_TRUE(RunUntil(GameState::END_GAME));
  Seconds(0.6f);
  ExpectOpen({Screen::CoinDisplay, Screen::LevelInfo, Screen::Win}, "after a win");
  EXPECT_EQ(ui().winGold, 100);
}

TEST_F(UiControllerTest, ALossOpensTheLoseScreenAndTheNextLobbyClosesIt) {
  StartMatch(hh::Role::Human);
  player().CanDie = true;
  player().Die(nullptr);
  ASSERT_TRUE(RunUntil(GameState::END_GAME));
  Seconds(0.6f);
  EXPECT_TRUE(ui().IsShown(Screen::Lose));
  EXPECT_FALSE(ui().IsShown(Screen::Win));
  EXPECT_FALSE(ui().IsShown(Screen::PlayerHUD));
  game().LoadLevel();  // past the screen, as a quit from the pause screen does
  ASSERT_TRUE(RunUntil(GameState::LOBBY));
  EXPECT_FALSE(ui().IsShown(Screen::Lose));
}

TEST_F(UiControllerTest, AMessageForThePlayerOpensTheDialog) {
  ASSERT_TRUE(RunUntilLobby());
  ui().ShowPopupMessage("No Video!");
  EXPECT_EQ(ui().popupMessage(), "No Video!");
  EXPECT_EQ(DialogText(), "No Video!");
}

TEST_F(UiControllerTest, EverySettingsAndShopEntryOpensAScreenThatClosesAgain) {
  ASSERT_TRUE(RunUntilLobby());
  for (Screen s : {Screen::Settings, Screen::Controls, Screen::ShopCharacter, Screen::ShopEvent, Screen::LuckyWheel,
                   Screen::ShowRewards, Screen::MoreGames, Screen::Leaderboard, Screen::ChestKeyPopup}) {
    ui().Show(s, true);
    EXPECT_TRUE(ui().IsShown(s)) << static_cast<int>(s);
    Frames(2);
    ui().ScreenOf(s)->OnBackPressed();
    EXPECT_FALSE(ui().IsShown(s)) << static_cast<int>(s);
  }
}

}  // namespace
