// The screens as a player meets them in the window, drawn by Mesa's software renderer and
// written to the build folder: the lobby, the settings, the controls, the role choice and the
// reveal, the pause screen, the match's HUD with the minimap, the big radar, and both result
// screens. Each picture is checked for the
// screen's own colours where the screen puts them, and for not being a blank frame.
//
// HH_SCREENSHOT_SIZE=1280x720 (or 1920x1080) draws them larger, to look at; the checks hold at
// any size because they measure parts of the picture.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/character.h"
#include "controls/radar/radar_controller.h"
#include "core/enum_uti.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "picture_checks.h"
#include "shipped_game_shot.h"
#include "ui/ui_controller.h"

namespace {

using hh::GameState;
using render::Picture;
using render_test::Box;
using render_test::Count;
using render_test::Near;
using render_test::Rgb;

GameState State() { return hh::GameManager::Instance()->GameStateController->CurrentGameState(); }

// What a scenario does before a frame: `frame` counts from 1; `inState` is how many frames the
// game has been in its current state.
using Script = std::function<void(int frame, int inState)>;

// The shipped game run `frames` frames under `script`, which starts once the level stands.
Picture Shoot(const std::string& name, int frames, const Script& script) {
  int frame = 0, inState = 0;
  GameState last = GameState::LOBBY;
  return render_test::ShootShippedGame(name, frames, [&] {
    ++frame;
    const hh::GameManager* game = hh::GameManager::Instance();
    const bool ready = game && game->CurrentLevelManager() && !game->IsLevelLoading;
    if (!ready) return;
    inState = State() == last ? inState + 1 : 0;
    last = State();
    script(frame, inState);
  });
}

hh::UiController& Ui() { return *hh::UiController::Instance(); }
hh::LevelManager& Level() { return *hh::GameManager::Instance()->CurrentLevelManager(); }

// From the lobby into a match as a human, as soon as the level stands.
void PlayAsHuman(int inState) {
  if (State() != GameState::LOBBY || inState != 1) return;
  Level().isForcePlayerRole = true;
  Level().playerRole = hh::Role::Human;
  hh::GameManager::Instance()->StartCurrentLevel();
}

// Every character of one side dies (the player's side: the player too).
void KillSide(bool humans) {
  for (const auto& handle : Level().characters) {
    hh::Character* c = handle.Get();
    if (!c || !c->IsAlive || hh::EnumUti::IsHuman(c->role) != humans) continue;
    c->CanDie = true;
    c->Die(nullptr);
  }
}

template <class Test>
int CountIn(const Picture& p, Box b, Test test) {
  return Count(p, static_cast<int>(b.x0 * p.width), static_cast<int>(b.y0 * p.height), static_cast<int>(b.x1 * p.width),
               static_cast<int>(b.y1 * p.height), test);
}
int Area(const Picture& p, Box b) { return static_cast<int>((b.x1 - b.x0) * p.width * (b.y1 - b.y0) * p.height); }

auto Orange = [](Rgb c) { return Near(c, 0.95f, 0.66f, 0.23f); };   // play, resume, collect
auto Green = [](Rgb c) { return Near(c, 0.25f, 0.75f, 0.42f); };    // what a video pays
auto White = [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
auto Gold = [](Rgb c) { return Near(c, 1.0f, 0.78f, 0.24f, 0.15f); };
auto HumanBlue = [](Rgb c) { return Near(c, 0.31f, 0.70f, 1.0f, 0.15f); };
auto MonsterRed = [](Rgb c) { return Near(c, 1.0f, 0.35f, 0.31f, 0.15f); };
auto Black = [](Rgb c) { return c.luminance() < 0.02f; };

// Not a blank frame: hardly any pure black, and the picture has some light in it.
void ExpectDrawn(const Picture& p) {
  ASSERT_GT(p.width, 0);
  const Box all{0, 0, 1, 1};
  EXPECT_LT(CountIn(p, all, Black), Area(p, all) / 4);
  EXPECT_GT(CountIn(p, all, White), Area(p, all) / 1000);
}

TEST(ScreensScreenshot, TheLobbyOffersPlayUnderTheLevelAndTheGoldAbove) {
  const Picture p = Shoot("screen_lobby.png", 180, [](int, int) {});
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.2f, 0.45f, 0.8f, 0.8f}, Orange), Area(p, {0.2f, 0.45f, 0.8f, 0.8f}) / 5);  // the large PLAY
  EXPECT_GT(CountIn(p, {0.35f, 0.0f, 0.65f, 0.14f}, White), 30);   // "Level 1"
  EXPECT_GT(CountIn(p, {0.0f, 0.0f, 0.2f, 0.14f}, Gold), 30);      // the gold in the top bar
  EXPECT_GT(CountIn(p, {0.0f, 0.3f, 0.12f, 0.7f}, White), 30);     // the shop entries' icons
}

TEST(ScreensScreenshot, TheSettingsShowTheirSwitchesAndTheControlsEntry) {
  const Picture p = Shoot("screen_settings.png", 60, [](int, int inState) {
    if (State() == GameState::LOBBY && inState == 5) Ui().Show(hh::Screen::Settings, true);
  });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.15f, 0.1f, 0.85f, 0.3f}, Green), 200);  // music and sound are on
  EXPECT_GT(CountIn(p, {0.2f, 0.75f, 0.5f, 0.95f}, Orange), 200);  // CONTROLS
  EXPECT_GT(CountIn(p, {0.3f, 0.0f, 0.7f, 0.12f}, White), 30);     // "SETTINGS"
}

TEST(ScreensScreenshot, TheControlsPageListsTheKeysAndThePad) {
  const Picture p = Shoot("screen_controls.png", 60, [](int, int inState) {
    if (State() == GameState::LOBBY && inState == 5) Ui().Show(hh::Screen::Controls, true);
  });
  ExpectDrawn(p);
  // Three columns down the page: what it does, the key, the pad's button.
  const Box actions{0.1f, 0.25f, 0.3f, 0.92f}, keys{0.4f, 0.25f, 0.65f, 0.92f}, pad{0.68f, 0.25f, 0.85f, 0.92f};
  EXPECT_GT(CountIn(p, actions, White), Area(p, actions) / 100);
  EXPECT_GT(CountIn(p, keys, Orange), Area(p, keys) / 100);
  EXPECT_GT(CountIn(p, pad, HumanBlue), Area(p, pad) / 100);
}

TEST(ScreensScreenshot, TheRoleChoiceDealsItsCardsWithTheirPrices) {
  const Picture p = Shoot("screen_role_choice.png", 60, [](int, int inState) {
    if (State() == GameState::LOBBY && inState == 5) {
      hh::GameManager::Instance()->GameStateController->ChangeState(GameState::CHOOSE_ROLE);
    }
  });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.1f, 0.55f, 0.9f, 0.75f}, Green), 400);  // the video price chips of four cards
  EXPECT_GT(CountIn(p, {0.2f, 0.0f, 0.8f, 0.15f}, White), 60);    // "CHOOSE YOUR ROLE"
}

TEST(ScreensScreenshot, TheRoleRevealSaysTheSideInItsColour) {
  const Picture p = Shoot("screen_role_reveal.png", 60, [](int, int inState) {
    if (State() != GameState::LOBBY || inState != 5) return;
    Level().playerRole = hh::Role::Human;
    Ui().OpenUiShowRole();
  });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.0f, 0.35f, 0.15f, 0.65f}, HumanBlue), Area(p, {0.0f, 0.35f, 0.15f, 0.65f}) / 2);  // the band
  auto ink = [](Rgb c) { return c.luminance() < 0.15f; };
  EXPECT_GT(CountIn(p, {0.34f, 0.56f, 0.95f, 0.68f}, ink), 300);  // the side's words, dark on the band
}

TEST(ScreensScreenshot, ThePauseScreenHasResumeAndQuit) {
  const Picture p = Shoot("screen_pause.png", 300, [](int, int inState) {
    PlayAsHuman(inState);
    if (State() == GameState::IN_GAME && inState == 2) Ui().PressPause();
  });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.3f, 0.2f, 0.7f, 0.4f}, Orange), 300);  // RESUME
  auto quitRed = [](Rgb c) { return Near(c, 0.9f, 0.28f, 0.3f); };
  EXPECT_GT(CountIn(p, {0.3f, 0.7f, 0.7f, 0.92f}, quitRed), 300);  // QUIT GAME
}

TEST(ScreensScreenshot, TheMatchHudShowsHealthTheStripAndTheMinimap) {
  const Picture p = Shoot("screen_hud.png", 300, [](int, int inState) { PlayAsHuman(inState); });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.0f, 0.85f, 0.3f, 1.0f}, HumanBlue), Area(p, {0.0f, 0.85f, 0.3f, 1.0f}) / 20);  // health
  EXPECT_GT(CountIn(p, {0.3f, 0.0f, 0.5f, 0.12f}, HumanBlue), 20);  // the humans' count in the strip
  // The minimap: the level seen from above in the top-right corner, the player's yellow arrow
  // in its middle.
  const Box map{0.83f, 0.03f, 0.98f, 0.3f};
  auto yellow = [](Rgb c) { return Near(c, 1.0f, 0.88f, 0.23f, 0.15f); };
  EXPECT_GT(CountIn(p, {0.88f, 0.1f, 0.94f, 0.22f}, yellow), 8);
  EXPECT_LT(CountIn(p, map, Black), Area(p, map) / 10);
  int lit = CountIn(p, map, [](Rgb c) { return c.luminance() > 0.2f; });
  EXPECT_GT(lit, Area(p, map) / 4);  // floors and walls, not just the dark frame
}

TEST(ScreensScreenshot, TheBigRadarFillsTheMiddleWithTheLevel) {
  const Picture p = Shoot("screen_big_radar.png", 300, [](int, int inState) {
    PlayAsHuman(inState);
    if (State() == GameState::IN_GAME && inState == 2) hh::RadarController::Instance()->OnOpenBigRadar();
  });
  ExpectDrawn(p);
  const Box middle{0.3f, 0.2f, 0.7f, 0.8f};
  EXPECT_GT(CountIn(p, middle, [](Rgb c) { return c.luminance() > 0.2f; }), Area(p, middle) / 3);  // floors and walls
  EXPECT_LT(CountIn(p, {0.45f, 0.15f, 0.55f, 0.23f}, Orange), 10);  // the compass's south mark is put away
}

TEST(ScreensScreenshot, AWinShowsTheGoldTheBarAndTheMultiplier) {
  const Picture p = Shoot("screen_win.png", 340, [](int, int inState) {
    PlayAsHuman(inState);
    if (State() == GameState::IN_GAME && inState == 2) KillSide(false);
  });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.25f, 0.1f, 0.75f, 0.3f}, Gold), 100);     // the stars, under the level strip
  EXPECT_GT(CountIn(p, {0.3f, 0.55f, 0.7f, 0.72f}, Green), 1000);   // the multiplier's video button
  EXPECT_GT(CountIn(p, {0.2f, 0.35f, 0.8f, 0.5f}, Orange), 200);    // the bar's middle segment
}

TEST(ScreensScreenshot, ALossShowsTheReviveOffer) {
  const Picture p = Shoot("screen_lose.png", 340, [](int, int inState) {
    PlayAsHuman(inState);
    if (State() == GameState::IN_GAME && inState == 2) KillSide(true);  // CanDie set: past the protection
  });
  ExpectDrawn(p);
  EXPECT_GT(CountIn(p, {0.2f, 0.0f, 0.8f, 0.2f}, MonsterRed), 200);  // "YOU WERE CAUGHT!"
  EXPECT_GT(CountIn(p, {0.3f, 0.42f, 0.7f, 0.62f}, Green), 1000);    // REVIVE
}

}  // namespace
