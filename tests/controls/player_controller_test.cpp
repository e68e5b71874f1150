// The in-match control canvas in a real match on the first shipped level: it shows only in play,
// fits its buttons and crosshairs to the player's weapon and role, turns the skill keys into the
// giants' manual attacks, switches weapon, and kicks the crosshair on a shot.

#include <gtest/gtest.h>

#include <vector>

#include "characters/character.h"
#include "controls/input_manager.h"
#include "controls/player_controller.h"
#include "engine/input/input_injector.h"
#include "engine/ui/canvas.h"
#include "game/match_fixture.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon.h"
#include "weapons/weapon_user.h"

namespace {

using hh::PlayerController;

// A missing part counts as hidden, just like an inactive one. Only the part's own flag is read, so
// a hidden parent makes no difference here.
bool Shown(const engine::Handle<engine::GameObject>& part) { return part && part->activeSelf(); }

class PlayerControllerTest : public ::testing::Test {
 protected:
  PlayerControllerTest() : f([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {}
  PlayerController& controls() { return *PlayerController::Instance(); }

  testing_support::MatchFixture f;
  // Declared after the match because it is built from the match's engine, and members are
  // initialised in order of declaration.
  engine::InputInjector hands{f.engine};
};

TEST_F(PlayerControllerTest, ShowsOnlyWhileTheMatchIsInPlay) {
  ASSERT_TRUE(f.RunUntilLobby());
  f.Frames(1);
  EXPECT_FALSE(controls().IsShown());
  // The canvas component itself has to be off as well, not just the controller's own answer.
  EXPECT_FALSE(controls().gameObject().GetComponent<engine::ui::Canvas>()->enabled());
  f.StartMatch(hh::Role::Human);
  f.Frames(1);
  EXPECT_TRUE(controls().IsShown());
  // The match ends through its own rules here: one side is wiped out and the state is awaited
  // rather than set by hand.
  f.KillSide(false, &f.player());
  ASSERT_TRUE(f.RunUntil(hh::GameState::END_GAME, 5));
  f.Frames(1);
  EXPECT_FALSE(controls().IsShown());
}

// Each match of its own: one control canvas at a time.
TEST(PlayerControllerFit, TheButtonsAndCrosshairsFitTheWeaponAndTheRole) {
  struct Case {
    hh::Role role;
    bool humanSide, giant;
  };
  // The four roles cover every pairing of side and giant, so a control that followed the wrong one
  // of the two would fail in at least one case.
  for (const Case& c : {Case{hh::Role::Human, true, false}, Case{hh::Role::Kira, false, false},
                        Case{hh::Role::GiantCamera, true, true}, Case{hh::Role::GiantToilet, false, true}}) {
    testing_support::MatchFixture match([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; });
    match.StartMatch(c.role);
    PlayerController& canvas = *PlayerController::Instance();
    hh::Character& player = match.player();
    // The change of weapon reaches the canvas through the event hub, as a pickup's does.
    const char* weapon = c.humanSide ? "weapon_pistol" : "weapon_kira_claws";
    // No frame runs between equipping and the checks below, so the canvas has to refit itself
    // during this call.
    hh::WeaponUser* equipped = player.WeaponManager()->EquipWeapon(*match.engine.templates().Find(weapon));
    ASSERT_NE(equipped, nullptr) << hh::RoleName(c.role);
    hh::WeaponUser& user = *equipped;
    EXPECT_EQ(user.IsGunner(), c.humanSide);
    // The reload and magazine buttons follow the weapon, the crosshairs follow the side, and the
    // skill buttons follow whether the role is a giant.
    EXPECT_EQ(Shown(canvas.ReloadButton), user.IsGunner()) << hh::RoleName(c.role);
    EXPECT_EQ(Shown(canvas.BuffMagazineButton), user.IsGunner()) << hh::RoleName(c.role);
    EXPECT_EQ(Shown(canvas.crosshair), c.humanSide) << hh::RoleName(c.role);
    EXPECT_EQ(Shown(canvas.NonGunCrosshair), !c.humanSide) << hh::RoleName(c.role);
    EXPECT_EQ(Shown(canvas.SkillQ), c.giant) << hh::RoleName(c.role);
    EXPECT_EQ(Shown(canvas.SkillR), c.giant) << hh::RoleName(c.role);
  }
}

TEST_F(PlayerControllerTest, TheSkillKeysAreTheGiantsManualAttacksAndNothingForOthers) {
  f.StartMatch(hh::Role::GiantCamera);
  std::vector<int> attacks;
  // The event is static and outlives this test, while the handler writes to a local vector. It has
  // to be unsubscribed before that vector goes out of scope.
  const engine::EventToken token = hh::InputManager::OnManualAttack.Subscribe([&](int i) { attacks.push_back(i); });
  hands.TapKey(engine::Key::Q);
  // A frame after each tap lets the key be read and keeps the attacks in order: Q gives 0, then E
  // gives 1.
  f.Frames(1);
  hands.TapKey(engine::Key::E);
  f.Frames(1);
  EXPECT_EQ(attacks, (std::vector<int>{0, 1}));
  // With its button inactive the Q key must do nothing, so the count stays at the two attacks made
  // before.
  controls().SkillQ->SetActive(false);  // as for any other role
  hands.TapKey(engine::Key::Q);
  f.Frames(1);
  EXPECT_EQ(attacks.size(), 2u);
  hh::InputManager::OnManualAttack.Unsubscribe(token);
}

TEST_F(PlayerControllerTest, TheSwitchKeyBringsTheNextWeaponIntoUse) {
  f.StartMatch(hh::Role::Human);
  hh::CharacterWeaponManager& weapons = *f.player().WeaponManager();
  ASSERT_NE(weapons.EquipWeapon(*f.engine.templates().Find("weapon_bat")), nullptr);
  ASSERT_GE(weapons.Weapons().size(), 2u);
  // Both pointers are taken before the switch, because the switch reorders the list they are read
  // from.
  hh::Weapon* inUse = weapons.Weapons()[0].Get();
  hh::Weapon* next = weapons.Weapons()[1].Get();
  hands.TapKey(engine::Key::C);
  f.Frames(1);
  // The list turns round: the second weapon moves to the front and the one in use goes to the
  // back, so [A, B] becomes [B, A]. The active flags follow the order.
  EXPECT_EQ(weapons.Weapons()[0].Get(), next);
  EXPECT_EQ(weapons.Weapons().back().Get(), inUse);
  EXPECT_TRUE(next->gameObject().activeSelf());
  EXPECT_FALSE(inUse->gameObject().activeSelf());
}

TEST_F(PlayerControllerTest, AShotKicksTheCrosshairInAndBackAndACutOffKickStartsFromRest) {
  f.StartMatch(hh::Role::Human);
  engine::Transform& cross = controls().crosshair->transform();
  controls().RecoilCrosshair(1);
  f.Seconds(0.1f);
  // The kick is at its deepest about 0.1 seconds in. The tolerance allows for frames that do not
  // land exactly on that moment.
  EXPECT_NEAR(cross.localScale().x, 1 - PlayerController::CROSSHAIR_RECOIL, 0.02f);
  f.Seconds(0.05f);
  controls().RecoilCrosshair(2);  // cut off half-way back
  // A new kick puts the scale back to 1 at once, before any frame runs, so kicks in quick
  // succession cannot add up to an ever smaller crosshair.
  EXPECT_FLOAT_EQ(cross.localScale().x, 1);
  // The way in takes about 0.1 seconds and the way back about as long, so 0.25 seconds outlasts
  // the whole kick.
  f.Seconds(0.25f);
  EXPECT_FLOAT_EQ(cross.localScale().x, 1);
}

}  // namespace
