/*
 * Plays whole matches through MatchFixture and checks what the game states do when entered, while
 * running and when left: which screens are open, who may die and whether the clock moves. A test
 * builds its own fixture, brings it to the wanted state, lets simulated time pass with Seconds or
 * Frames, then reads the state, the characters and the UI. Durations are checked just before and
 * just after the deadline, so a value changed either way fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "characters/character.h"
#include "core/event_broker.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "game/camera_controller.h"
#include "game/game_manager.h"
#include "game/game_state_actions.h"
#include "game/match_fixture.h"
#include "progression/profile.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

// Dereferences the instance without a check, so the tests call it only after a MatchFixture has
// been built.
UiController& Ui() { return *UiController::Instance(); }

TEST(ShowRole, RevealsForTwoSecondsThenCountsDownTwoMoreIntoTheMatch) {
  MatchFixture f;
  f.Start(Role::Human);
  ASSERT_EQ(f.state(), GameState::SHOW_ROLE);
  EXPECT_TRUE(Ui().IsShown(Screen::ShowRole));
  f.Seconds(1.9f);
  EXPECT_EQ(f.state(), GameState::SHOW_ROLE);
  f.Seconds(0.2f);
  EXPECT_EQ(f.state(), GameState::PRE_START_GAME);
  EXPECT_FALSE(Ui().IsShown(Screen::ShowRole));
  EXPECT_TRUE(Ui().IsShown(Screen::PlayerHUD));
  EXPECT_TRUE(Ui().cursorConfined);
  EXPECT_TRUE(f.player().CanMove());
  // The count starts afresh on entering this state, so the match begins about four seconds after
  // Start; the steps here add up to 1.9 + 0.2 + 1.9 + 0.2 = 4.2.
  f.Seconds(1.9f);
  EXPECT_EQ(f.state(), GameState::PRE_START_GAME);
  f.Seconds(0.2f);
  EXPECT_EQ(f.state(), GameState::IN_GAME);
}

TEST(PreStart, MonstersCannotDieDuringTheCountDownAndMayAgainInTheMatch) {
  MatchFixture f;
  f.Start(Role::Human);
  ASSERT_TRUE(f.RunUntil(GameState::PRE_START_GAME));
  // The argument of Others picks the side: false gives the monsters, true the humans.
  for (Character* monster : f.Others(false)) EXPECT_FALSE(monster->CanDie);
  for (Character* human : f.Others(true)) EXPECT_TRUE(human->CanDie);
  ASSERT_TRUE(f.RunUntil(GameState::IN_GAME));
  for (Character* monster : f.Others(false)) EXPECT_TRUE(monster->CanDie);
}

TEST(Ingame, ThePlayerIsProtectedForFiveSecondsAfterEnteringTheMatch) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // The five seconds run from entering IN_GAME, not from Start, so the count down does not use
  // them up.
  EXPECT_FALSE(f.player().CanDie);
  f.Seconds(4.9f);
  EXPECT_FALSE(f.player().CanDie);
  f.Seconds(0.2f);
  EXPECT_TRUE(f.player().CanDie);
}

TEST(Ingame, ARevivedPlayerIsProtectedThroughTheCountDownAndFiveSecondsMore) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // Counts how often the in-game state is left. The death raises it once, and the last check shows
  // that reviving does not raise it again.
  int exits = 0;
  EventBroker::Instance()->OnExitIngameState.AddListener([&] { ++exits; });
  // Waits out the opening protection; before that Die would be refused and the assertion below
  // would stop the test.
  f.Seconds(5.1f);
  ASSERT_TRUE(f.player().Die(nullptr));
  f.Frames(1);
  ASSERT_EQ(f.state(), GameState::END_GAME);
  EXPECT_EQ(exits, 1);
  f.game().Revive();
  EXPECT_EQ(f.state(), GameState::REVIVE);
  EXPECT_TRUE(f.player().IsAlive);
  EXPECT_FALSE(f.player().CanDie);
  EXPECT_EQ(f.level().Result(), LevelResult::NotDecided);
  f.Seconds(1.9f);
  EXPECT_FALSE(f.player().CanDie);
  // About 0.1 s of the count down is left here, so half a second is ample for reaching the match.
  ASSERT_TRUE(f.RunUntil(GameState::IN_GAME, 0.5f));
  // The five seconds start over on this second entry, whatever was used up before the death.
  EXPECT_FALSE(f.player().CanDie);
  f.Seconds(4.9f);
  EXPECT_FALSE(f.player().CanDie);
  f.Seconds(0.2f);
  EXPECT_TRUE(f.player().CanDie);
  EXPECT_EQ(exits, 1);
}

TEST(Ingame, PauseStopsTheClockAndTheCharactersUntilResumed) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  const float clock = f.level().GameTime();
  Ui().PressPause();
  EXPECT_TRUE(Ui().IsShown(Screen::PauseScreen));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  // Frames still run here, but at time scale 0 they add no game time, so the clock must match
  // exactly.
  f.Seconds(1);
  EXPECT_FLOAT_EQ(f.level().GameTime(), clock);
  Ui().PressResume();
  EXPECT_FALSE(Ui().IsShown(Screen::PauseScreen));
  f.Seconds(1);
  // The clock counts down, so a second of play leaves one second less; the tolerance covers frame
  // steps.
  EXPECT_NEAR(f.level().GameTime(), clock - 1, 0.05f);
}

// Esc (the pause key) opens the pause screen; over it, Esc first closes what is open on top (the
// settings), then resumes. The pad's Start does the same.
TEST(Ingame, EscPausesAndGoesBackThroughWhatIsOpenOverThePause) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  engine::InputInjector input(f.engine);
  auto tap = [&](engine::Key key) {
    input.TapKey(key);
    // Two frames let a tap be handled before the checks or the next tap.
    f.Frames(2);
  };
  tap(engine::Key::Escape);
  EXPECT_TRUE(f.game().GameStateController->inGameAction->isPaused);
  EXPECT_TRUE(Ui().IsShown(Screen::PauseScreen));
  const float clock = f.level().GameTime();
  f.Seconds(1);
  EXPECT_FLOAT_EQ(f.level().GameTime(), clock);
  // With the settings on top, one Esc must close them alone and keep the pause; a further one
  // resumes.
  Ui().Show(Screen::Settings, true);
  tap(engine::Key::Escape);
  EXPECT_FALSE(Ui().IsShown(Screen::Settings));
  EXPECT_TRUE(f.game().GameStateController->inGameAction->isPaused);
  tap(engine::Key::Escape);
  EXPECT_FALSE(f.game().GameStateController->inGameAction->isPaused);
  EXPECT_FALSE(Ui().IsShown(Screen::PauseScreen));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  input.KeyDown(engine::Key::Tab);  // Tab is the big radar's now, not a pause
  f.Frames(2);
  EXPECT_FALSE(f.game().GameStateController->inGameAction->isPaused);
}

TEST(Endgame, AWinPaysAHundredGoldToTheWinScreenHalfASecondLater) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // An ally is named as the killer because a last kill by the player plays a slow-motion finish
  // first, and the state would not be END_GAME yet.
  f.KillSide(false, f.Others(true).front());
  ASSERT_EQ(f.state(), GameState::END_GAME);
  EXPECT_EQ(Analytics::SentEvents().back(), "level_win_001");
  EXPECT_FALSE(Ui().IsShown(Screen::Win));
  f.Seconds(0.55f);
  EXPECT_TRUE(Ui().IsShown(Screen::Win));
  EXPECT_EQ(Ui().winGold, EndgameAction::WIN_GOLD);
  EXPECT_FALSE(Ui().IsShown(Screen::Lose));
}

TEST(Endgame, ALossOpensTheLoseScreenAndOnlyKiraCanStillDie) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // The match has just begun and the player is still protected, so the flag is set by hand instead
  // of waiting five seconds.
  f.player().CanDie = true;
  f.player().Die(nullptr);
  f.Frames(1);
  ASSERT_EQ(f.state(), GameState::END_GAME);
  EXPECT_EQ(Analytics::SentEvents().back(), "level_lose_001");
  for (const auto& handle : f.level().characters) {
    const Character* c = handle.Get();
    if (c->IsAlive) {
      EXPECT_EQ(c->CanDie, c->role == Role::Kira) << RoleName(c->role);
    }
  }
  f.Seconds(0.55f);
  EXPECT_TRUE(Ui().IsShown(Screen::Lose));
  EXPECT_FALSE(Ui().IsShown(Screen::Win));
}

TEST(Endgame, AfterAWinTheSurvivingMonstersDieOneTenthOfASecondApart) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  // The roster is replaced in the lobby because the characters are spawned from it when the match
  // starts.
  f.level().characterProperty = {{Role::Kira, 3}, {Role::Human, 3}};
  f.StartMatch(Role::Human);
  const std::vector<Character*> monsters = f.Others(false);
  ASSERT_EQ(monsters.size(), 3u);
  // Ends the match directly so that all three monsters are still alive when the win is declared.
  f.level().EndGame(LevelResult::Win);
  ASSERT_EQ(f.state(), GameState::END_GAME);
  auto dead = [&] { return std::count_if(monsters.begin(), monsters.end(), [](Character* m) { return !m->IsAlive; }); };
  // The first monster dies on entry and the others follow at 0.1 s and 0.2 s: one is dead at 0.09
  // s, two at 0.12 s, three at 0.22 s.
  EXPECT_EQ(dead(), 1);
  f.Seconds(0.09f);
  EXPECT_EQ(dead(), 1);
  f.Seconds(0.03f);
  EXPECT_EQ(dead(), 2);
  f.Seconds(0.1f);
  EXPECT_EQ(dead(), 3);
  const auto* action = f.game().GameStateController->endGameAction.get();
  EXPECT_EQ(action->zombiesKilled.size(), 3u);
  for (Character* human : f.Others(true)) EXPECT_FALSE(human->CanDie);  // celebrating allies are safe
  // Leaving the end screen brings the exploded monsters back as Kira for the next use.
  f.game().GameStateController->ChangeState(GameState::LOBBY);
  for (Character* m : monsters) {
    EXPECT_TRUE(m->IsAlive);
    EXPECT_EQ(m->role, Role::Kira);
  }
}

TEST(Endgame, WithNoMonsterLeftNothingExplodes) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // Everyone on the monster side is dead before the end state starts, so it finds no one to
  // explode.
  f.KillSide(false, nullptr);
  ASSERT_EQ(f.state(), GameState::END_GAME);
  f.Seconds(0.5f);
  EXPECT_TRUE(f.game().GameStateController->endGameAction->zombiesKilled.empty());
}

TEST(Endgame, ALossExplodesNothing) {
  MatchFixture lost;
  lost.StartMatch(Role::Human);
  lost.level().EndGame(LevelResult::Lose);
  // Long enough for several steps 0.1 s apart, had any explosions been started.
  lost.Seconds(0.5f);
  EXPECT_TRUE(lost.game().GameStateController->endGameAction->zombiesKilled.empty());
  for (Character* monster : lost.Others(false)) EXPECT_TRUE(monster->IsAlive);
}

TEST(Lobby, StationsCycleWithoutRepeatsAndDisplayLevelFourSkipsTheLastTwo) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  LobbyAction& lobby = *f.game().GameStateController->lobbyGameAction;
  // Drops what entering the lobby left behind, so the six draws below form one full cycle.
  lobby.lobbyCamIndex.clear();
  std::set<int> seen;
  for (int i = 0; i < 6; ++i) seen.insert(lobby.ChooseStation(6));
  EXPECT_EQ(seen.size(), 6u);
  // Six stations less the last two leaves 0 to 3; twenty draws run through that shorter cycle
  // several times.
  f.game().dataLevel.displayLevel = 4;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 4; ++i) {
      const int station = lobby.ChooseStation(6);
      EXPECT_LT(station, 4);
    }
  }
  // With no stations there is no valid index, and -1 says so.
  EXPECT_EQ(lobby.ChooseStation(0), -1);
}

TEST(Lobby, TheChestKeyPopupOpensFromThreeKeys) {
  for (int keys : {2, 3}) {
    MatchFixture f;
    ASSERT_TRUE(f.RunUntilLobby());
    f.game().GetProfile().AddKey(keys, "test");
    // The popup is decided on entering the lobby, so the state is entered again once the keys are
    // in the profile.
    f.game().GameStateController->ChangeState(GameState::LOBBY);
    EXPECT_EQ(Ui().IsShown(Screen::ChestKeyPopup), keys >= 3) << keys;
    f.Seconds(1.1f);  // the main lobby opens once the camera has glided to its station
    EXPECT_TRUE(Ui().IsShown(Screen::MainLobby));
    EXPECT_TRUE(Ui().IsShown(Screen::UpgradePanel));
  }
}

TEST(IngameOnly, ShowsItsChildrenOnlyDuringTheMatch) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  engine::GameObject& holder = f.engine.CreateGameObject("Hud");
  engine::GameObject& child = f.engine.CreateGameObject("Clock", &holder.transform());
  // The component sits on the parent and switches the child, so it is the child's own flag that is
  // read, a frame after each change.
  holder.AddComponent<IngameOnly>();
  f.Frames(1);
  EXPECT_FALSE(child.activeSelf());
  f.game().GameStateController->ChangeState(GameState::IN_GAME);
  f.Frames(1);
  EXPECT_TRUE(child.activeSelf());
}

}  // namespace
