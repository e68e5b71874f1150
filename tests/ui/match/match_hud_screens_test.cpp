// The match's read-outs: the HUD's health and magazine, the kill feed, the level strip's
// clock, counts and player block, the role reveal's words for each side, and the monster's lens.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "characters/health.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rules/combat_director.h"
#include "ui/match/kill_feed.h"
#include "ui/match/lens_effects.h"
#include "ui/match/player_hud.h"
#include "ui/match/ui_level_info.h"
#include "ui/match/ui_show_role.h"
#include "ui/screens_fixture.h"
#include "ui/ui_controller.h"

namespace {

using hh::UiController;

// Checks the match's read-outs at two depths. The HudText tests feed tables of values, odd ones
// included, to the static functions that make the texts and the lens curves, with no game booted.
// The HudTest tests boot a game, mostly start a match in a chosen role, change a character or the
// level, and then read the texts, colours and fill amounts of the live widgets. Widgets that
// follow the game by themselves need a frame or two before they are read; those set by a direct
// call do not.
TEST(HudText, HealthShowsItsWholePartAndTheMagazineItsCountLarger) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, const char*> health[] = {{12.7f, "12"}, {100, "100"}, {0.4f, "0"}, {-5, "0"}, {nan, "0"}};
  for (const auto& [value, expected] : health) EXPECT_EQ(hh::PlayerHUD::HealthText(value), expected) << value;
  EXPECT_EQ(hh::PlayerHUD::MagazineText(7, 30), "<size=56>7</size> / 30");
}

// Rounding up keeps the clock from showing zero while time is left: 64.2 becomes 65 and reads
// 1:05, and 59.5 becomes 60, which has to carry into the minutes as 1:00. Negative and NaN times
// read 0:00.
TEST(HudText, TheClockRoundsUpToTheWholeSecond) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, const char*> cases[] = {{65, "1:05"}, {64.2f, "1:05"}, {0.01f, "0:01"}, {0, "0:00"},
                                                 {-3, "0:00"}, {nan, "0:00"}, {600, "10:00"}, {59.5f, "1:00"}};
  for (const auto& [seconds, expected] : cases) EXPECT_EQ(hh::UILevelInfo::ClockText(seconds), expected) << seconds;
}

TEST(HudText, TheLensClearsForAnAttackAndTheBloodRisesAndFalls) {
  struct Case {
    float t, transparency, blood;
  };
  // The samples fit a lens that goes from 0.5 to 0 in 0.15 seconds, stays clear for a while and is
  // back at 0.5 by 0.4. The blood peaks at 0.15 and is a third down by 0.2 (0.05 of 0.15 seconds),
  // so it is gone well before the lens has closed again.
  for (const Case& c : {Case{0, 0.5f, 0}, Case{0.075f, 0.25f, 0.5f}, Case{0.15f, 0, 1}, Case{0.2f, 0, 0.667f},
                        Case{0.325f, 0.25f, 0}, Case{0.4f, 0.5f, 0}}) {
    EXPECT_NEAR(hh::NextBotLens::AttackPulseAt(c.t), c.transparency, 1e-3f) << c.t;
    EXPECT_NEAR(hh::NextBotLens::BloodSplashAt(c.t), c.blood, 1e-3f) << c.t;
  }
}

struct HudTest : ::testing::Test, screens_test::ScreensFixture {
  UiController& ui() { return *UiController::Instance(); }
};

TEST_F(HudTest, TheHudFollowsThePlayersHealthInTheSidesColourAndItsMagazine) {
  StartMatch(hh::Role::Human);
  hh::PlayerHUD& hud = *ui().PlayerHUD;
  ASSERT_TRUE(hud.IsShow());
  // The extra 0.3 leaves a fraction, so text and bar can be told apart: with a maximum of 100,
  // health falls to 74.7, the text says 74 and the bar is filled to 0.747.
  player().GetHealth().TakeDamage(player().GetHealth().MaxHealth * 0.25f + 0.3f, nullptr);
  Frames(1);
  EXPECT_NEAR(hud.healthImg->fillAmount, player().GetHealth().CurrentHealth() / player().GetHealth().MaxHealth, 1e-5f);
  EXPECT_EQ(hud.healthTxt->text, hh::PlayerHUD::HealthText(player().GetHealth().CurrentHealth()));
  EXPECT_EQ(hud.healthImg->color, hud.humanHealthColor);
  // The magazine is pushed to the HUD by this call, so the results are read without running a
  // frame.
  hud.UpdateGunLoad(7, 30);
  EXPECT_NEAR(hud.gunLoadImg->fillAmount, 7.0f / 30, 1e-6f);
  EXPECT_EQ(hud.gunLoadTxt->text, "<size=56>7</size> / 30");
}

TEST_F(HudTest, AMonsterPlayersHealthIsInTheMonstersColour) {
  StartMatch(hh::Role::Kira);
  EXPECT_EQ(ui().PlayerHUD->healthImg->color, ui().PlayerHUD->zombieHealhColor);
  EXPECT_FALSE(ui().PlayerHUD->gunMagazineSection->activeSelf());  // claws are no gun
}

TEST_F(HudTest, TheKillFeedKeepsTheFourNewestKillsForAFewSeconds) {
  StartMatch(hh::Role::Kira);
  hh::KillFeed& feed = *ui().PlayerHUD->killFeed;
  std::vector<hh::Character*> humans = Others(true);
  // The loop below indexes five victims, one more than the feed keeps.
  ASSERT_GE(humans.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Death is allowed by hand instead of waiting for the match's protected seconds to pass.
    humans[i]->CanDie = true;
    player().Kill(*humans[i]);
  }
  ASSERT_EQ(feed.lines().size(), 4u);
  EXPECT_NE(feed.lines().front().find("#FF5A4F"), std::string::npos);  // the killer in the monsters' red
  EXPECT_NE(feed.lines().front().find("#4FB3FF"), std::string::npos);  // the victim in the humans' blue
  // The lines expire with game time, so once a full lifetime has run after the last kill the feed
  // must be empty.
  Seconds(hh::KillFeed::LINE_SECONDS + 0.1f);
  EXPECT_TRUE(feed.lines().empty());
}

TEST_F(HudTest, TheLevelStripCountsBothSidesAndHidesThePlayersBlockOnceDecided) {
  StartMatch(hh::Role::Human);
  hh::UILevelInfo& strip = *ui().LevelInfoDisplay;
  Frames(1);
  // The expected numbers come from the level itself, so the test does not depend on how many
  // characters the content spawns.
  EXPECT_EQ(strip.humanCountTxt->text, std::to_string(level().HumanCount));
  EXPECT_EQ(strip.zombieCountTxt->text, std::to_string(level().ZombieCount));
  EXPECT_EQ(strip.playerBg->color, strip.humanBg);
  EXPECT_TRUE(strip.playerSection->activeSelf());
  // Wiping out the monsters decides the match; the strip then has to show the zero and also drop
  // the player's block.
  KillSide(false, nullptr);
  Frames(2);
  EXPECT_EQ(strip.zombieCountTxt->text, "0");
  EXPECT_FALSE(strip.playerSection->activeSelf());
}

TEST_F(HudTest, TheRevealNamesTheSideTheRoleAndAHumansWeapon) {
  ASSERT_TRUE(RunUntilLobby());
  hh::UiShowRole& reveal = *ui().UiShowRole;
  // One screen is filled three times without being reset, so each call has to overwrite the
  // colour, words and picture left by the one before.
  reveal.Init(hh::Role::Vora, "", "");
  EXPECT_EQ(reveal.txtRole->text, "VORA");
  EXPECT_EQ(reveal.imgBackground->color, reveal.zombieColor);  // every monster in the monsters' colour
  EXPECT_NE(reveal.txtSide->text.find("MONSTERS"), std::string::npos);
  reveal.Init(hh::Role::Human, "weapon_pistol", "Pistol");
  EXPECT_EQ(reveal.txtRole->text, "PISTOL");
  EXPECT_EQ(reveal.imgWeapon->sprite, "weapon_pistol");
  EXPECT_EQ(reveal.imgBackground->color, reveal.humanColor);
  EXPECT_NE(reveal.txtSide->text.find("HUMANS"), std::string::npos);
  reveal.Init(hh::Role::GiantCamera, "", "");
  EXPECT_EQ(reveal.imgBackground->color, reveal.humanColor);  // the giant fights with the humans
  EXPECT_EQ(reveal.imgWeapon->sprite, "GiantCamera");
}

TEST_F(HudTest, TheLensShowsForAMonsterPlayerAndPulsesWhenItAttacks) {
  StartMatch(hh::Role::Kira);
  hh::NextBotLens& lens = *ui().NextBotLens;
  ASSERT_TRUE(lens.IsShow());
  ui().AttackLenFX();
  Seconds(0.15f);
  // The pulse reaches zero at 0.15 seconds; the margin of 0.1 covers being a frame early, which is
  // worth about 0.056 (0.5 / 0.15 / 60).
  EXPECT_LT(lens.transparency, 0.1f);
  Seconds(0.3f);
  // By now 0.45 seconds have passed, beyond the 0.4 at which the curve is back at its resting
  // value.
  EXPECT_FLOAT_EQ(lens.transparency, hh::NextBotLens::LEN_DEFAULT_TRANSPARENCY);
}

}  // namespace
