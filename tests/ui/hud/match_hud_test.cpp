// The first match HUD: its read-outs, when it shows, and what it reads from the level.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "characters/character_world.h"
#include "characters/health.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/level_manager.h"
#include "ui/hud/match_hud.h"

namespace {

using hh::MatchHud;
using hh::MatchHudReading;

TEST(MatchHudText, ClockRoundsUpToTheWholeSecond) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, const char*> cases[] = {{65, "1:05"}, {64.2f, "1:05"}, {0.01f, "0:01"}, {0, "0:00"},
                                                 {-3, "0:00"}, {nan, "0:00"}, {600, "10:00"}, {59.5f, "1:00"}};
  for (const auto& [seconds, expected] : cases) EXPECT_EQ(hh::ClockText(seconds), expected) << seconds;
}

TEST(MatchHudText, HealthShowsItsWholePart) {
  const std::pair<float, const char*> cases[] = {{12.7f, "12"}, {100, "100"}, {0.4f, "0"}, {-5, "0"}};
  for (const auto& [health, expected] : cases) EXPECT_EQ(hh::HealthText(health), expected) << health;
}

class MatchHudTest : public ::testing::Test {
 protected:
  MatchHudTest() { inject.SetScreenSize(1280, 720); }
  void Frame() { engine.Step(1 / 60.0f); }
  size_t Drawn() { return ui.drawList().commands.size(); }

  engine::Engine engine;
  engine::ui::UiSystem& ui = engine::ui::InstallUi(engine);
  engine::InputSystem& input = engine::InstallInput(engine);
  engine::InputInjector inject{engine};
};

TEST_F(MatchHudTest, HiddenOutsideAMatchAndFilledInDuringOne) {
  MatchHud& hud = MatchHud::Create(engine);
  Frame();  // no level: nothing to show
  EXPECT_FALSE(hud.canvas->enabled());
  EXPECT_EQ(Drawn(), 0u);

  MatchHudReading match;
  match.inMatch = true;
  match.humans = 7, match.monsters = 2, match.secondsLeft = 83.4f;
  match.hasPlayer = true, match.health = 37.9f, match.maxHealth = 50, match.playerIsHuman = false;
  hud.Show(match);
  EXPECT_TRUE(hud.canvas->enabled());
  EXPECT_EQ(hud.humansText->text, "7");
  EXPECT_EQ(hud.monstersText->text, "2");
  EXPECT_EQ(hud.clockText->text, "1:24");
  EXPECT_EQ(hud.healthText->text, "37");
  EXPECT_NEAR(hud.healthFill->fillAmount, 37.9f / 50, 1e-6f);
  const engine::ui::Color monsterFill = hud.healthFill->color;
  match.playerIsHuman = true;
  hud.Show(match);
  EXPECT_NE(hud.healthFill->color, monsterFill);  // the sides have their own colours
  ui.Refresh();
  EXPECT_GT(Drawn(), 0u);

  match.hasPlayer = false;
  hud.Show(match);
  EXPECT_FALSE(hud.healthBar->activeSelf());
  match.inMatch = false;
  hud.Show(match);
  ui.Refresh();
  EXPECT_EQ(Drawn(), 0u);
}

TEST(MatchHudReadingTest, ReadsTheLevelsCountsClockAndPlayer) {
  EXPECT_FALSE(hh::ReadMatch().inMatch);  // no level at all
  character_test::CharacterWorld world;
  engine::GameObject& levelObject = world.engine.CreateGameObject("Level");
  hh::LevelManager& level = levelObject.AddComponent<hh::LevelManager>();
  level.HumanCount = 5, level.ZombieCount = 1;
  level.SetGameTime(42);
  MatchHudReading r = hh::ReadMatch();
  EXPECT_FALSE(r.inMatch);  // counts, but no match until there is a player
  EXPECT_EQ(r.humans, 5);
  EXPECT_EQ(r.monsters, 1);
  EXPECT_FLOAT_EQ(r.secondsLeft, 42);

  hh::Character* player = world.Spawn(hh::Role::Kira);
  ASSERT_NE(player, nullptr);
  level.player = player;
  player->GetHealth().TakeDamage(3, nullptr);
  r = hh::ReadMatch();
  EXPECT_TRUE(r.inMatch);
  EXPECT_TRUE(r.hasPlayer);
  EXPECT_FALSE(r.playerIsHuman);
  EXPECT_FLOAT_EQ(r.maxHealth, player->GetHealth().MaxHealth);
  EXPECT_FLOAT_EQ(r.health, player->GetHealth().MaxHealth - 3);
}

}  // namespace
