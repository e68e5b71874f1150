/*
 * Checks what decides how characters fight: who is an ally under each rule variant, which
 * behaviour machine a character gets and which weapon its role is given. Every test begins inside
 * a started match and uses either characters taken from the pool or those the match already has.
 * Two tests add a director of their own and feed it by hand, while the weapon swap goes through
 * the match's director. Machines are recognised by the dynamic type of their behaviours: the first
 * one tells the player from the rest, the second is how a computer character engages.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "characters/ai/chase.h"
#include "characters/ai/gun_attack.h"
#include "characters/ai/zombie_range_attack.h"
#include "characters/character.h"
#include "characters/fsm/character_fsm.h"
#include "characters/fsm/manual_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "game/match_fixture.h"
#include "game/rules/combat_director.h"
#include "game/rules/rules_manager.h"
#include "weapons/cone_fov_weapon.h"
#include "weapons/raycast_weapon.h"
#include "weapons/weapon_user.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

// Characters of every role, one of them the player, standing in a started match.
class RulesTest : public ::testing::Test {
 protected:
  // StartMatch uses fatal assertions, and gtest skips the test body after a fatal failure in
  // SetUp, so no test runs against a match that never reached IN_GAME.
  void SetUp() override { f.StartMatch(Role::Human); }

  // Hands out a pooled character by reference. The role is set after Renew, so it is the last
  // thing applied before the test uses the character.
  Character& Make(Role role, bool player = false) {
    Character* c = f.game().characterPool->GetCharacter(role, player);
    EXPECT_NE(c, nullptr);
    c->Renew(true);
    c->SetRole(role);
    return *c;
  }

  MatchFixture f;
};

TEST_F(RulesTest, EachVariantAnswersTheAllyQuestionTheSameWayRoundForEveryPair) {
  RulesManager none;
  RulesDoom doom;
  RulesBattleRoyale royale;
  Character& player = Make(Role::Human, true);
  Character& human = Make(Role::Human);
  Character& camera = Make(Role::GiantCamera);
  Character& kira = Make(Role::Kira);
  Character& toilet = Make(Role::GiantToilet);
  struct Case {
    Character* a;
    Character* b;
    bool none, doom, royale;
  };
  // The columns are the expected answers under none, doom and royale. Under none nobody is an
  // ally, not even the player of himself; the last row pins that a character is its own ally in
  // the other two.
  const Case cases[] = {
      {&camera, &human, false, true, true},    // a giant camera fights with the humans
      {&camera, &toilet, false, false, true},  // and against the giant toilet
      {&kira, &toilet, false, true, true},
      {&kira, &human, false, false, true},  // every computer character is an ally of every other
      {&player, &human, false, true, false},  // only the player stands alone
      {&player, &kira, false, false, false},
      {&player, &player, false, true, true},
  };
  for (const Case& c : cases) {
    // Asks each pair in both orders, so a rule that looks only at its first argument fails. The
    // kira and toilet row, for instance, must give false, true, true both ways.
    for (auto [a, b] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
      EXPECT_EQ(none.IsAlly(*a, *b), c.none) << RoleName(a->role) << " " << RoleName(b->role);
      EXPECT_EQ(doom.IsAlly(*a, *b), c.doom) << RoleName(a->role) << " " << RoleName(b->role);
      EXPECT_EQ(royale.IsAlly(*a, *b), c.royale) << RoleName(a->role) << " " << RoleName(b->role);
    }
  }
}

TEST_F(RulesTest, TheBehaviourMachineFitsTheRoleAndTheWeapon) {
  CombatDirector& director = f.engine.CreateGameObject("Director").AddComponent<CombatDirector>();
  struct Case {
    Role role;
    bool player;
    bool gunner;
    // A type_info cannot be copied, but it lives as long as the program, so the table can hold a
    // reference to it.
    const std::type_info& engage;  // the second behaviour of a computer character
  };
  // Human is the one role listed with both gunner values: with a gun it gets GunAttackBehaviour,
  // without one ChaseBehaviour.
  const Case cases[] = {
      {Role::Human, false, true, typeid(GunAttackBehaviour)},
      {Role::Human, false, false, typeid(ChaseBehaviour)},
      {Role::Kira, false, false, typeid(ChaseBehaviour)},
      {Role::Rixa, false, false, typeid(ChaseBehaviour)},
      {Role::Vora, false, false, typeid(ZombieRangeAttackBehaviour)},
      {Role::Fyra, false, false, typeid(ZombieRangeAttackBehaviour)},
      {Role::GiantCamera, false, false, typeid(ZombieRangeAttackBehaviour)},
      {Role::GiantToilet, false, false, typeid(ZombieRangeAttackBehaviour)},
  };
  for (const Case& c : cases) {
    Character& character = Make(c.role, c.player);
    director.SetCharacterFSM(c.gunner, character);
    ASSERT_NE(character.characterFSM, nullptr);
    const auto& behaviours = character.characterFSM->Behaviours();
    // Fatal on purpose, since index 1 is read right after it.
    ASSERT_EQ(behaviours.size(), 2u) << RoleName(c.role);
    // Applied to a reference of a polymorphic class, typeid gives the type of the actual behaviour
    // rather than of the base.
    const BaseCharacterBehaviour& engage = *behaviours[1];
    EXPECT_EQ(typeid(engage), c.engage) << RoleName(c.role);
  }
  // A weapon-less giant toilet as the player still gets the player's machine.
  Character& toiletPlayer = Make(Role::GiantToilet, true);
  director.SetCharacterFSM(false, toiletPlayer);
  const BaseCharacterBehaviour& manual = *toiletPlayer.characterFSM->Behaviours().front();
  EXPECT_EQ(typeid(manual), typeid(ManualBehaviour));
}

TEST_F(RulesTest, WeaponsAreChosenByRoleAndTheGiantsGoUnarmed) {
  CombatDirector& director = f.engine.CreateGameObject("Director").AddComponent<CombatDirector>();
  engine::TemplateLibrary& library = f.engine.templates();
  // The builders are empty because ChooseWeapon is judged by which template address it returns; no
  // weapon is built here.
  const engine::Template& kiraClaw = library.Register("TestKiraClaw", [](engine::GameObject&) {});
  const engine::Template& rixaHammer = library.Register("TestRixaHammer", [](engine::GameObject&) {});
  const engine::Template& laser = library.Register("TestLaser", [](engine::GameObject&) {});
  const engine::Template& fireball = library.Register("TestFireball", [](engine::GameObject&) {});
  const engine::Template& pistol = library.Register("TestPistol", [](engine::GameObject&) {});
  director.MonsterWeapons = {&kiraClaw, &rixaHammer};
  director.LaserWeapons = {&laser};
  director.FireballWeapons = {&fireball};
  director.HumanWeapons = {&pistol};
  EXPECT_EQ(director.ChooseWeapon(Role::Kira), &kiraClaw);
  EXPECT_EQ(director.ChooseWeapon(Role::Rixa), &rixaHammer);
  EXPECT_EQ(director.ChooseWeapon(Role::Fyra), &laser);
  EXPECT_EQ(director.ChooseWeapon(Role::Vora), &fireball);
  EXPECT_EQ(director.ChooseWeapon(Role::Human), &pistol);
  EXPECT_EQ(director.ChooseWeapon(Role::GiantCamera), nullptr);
  EXPECT_EQ(director.ChooseWeapon(Role::GiantToilet), nullptr);
  // With only Kira's claw left in the list, Rixa must get null and not fall back to the claw.
  director.MonsterWeapons = {&kiraClaw};
  EXPECT_EQ(director.ChooseWeapon(Role::Rixa), nullptr);  // the level left Rixa's weapon out
}

TEST_F(RulesTest, AHumanWhoseMeleeWeaponIsSwappedForAGunSwitchesToTheGunnerMachine) {
  engine::TemplateLibrary& library = f.engine.templates();
  // The two templates differ in both the weapon and its user component: BatWeapon with WeaponUser,
  // RaycastWeapon with GunWeaponUser.
  const engine::Template& bat = library.Register("TestBat", [](engine::GameObject& root) {
    root.AddComponent<BatWeapon>();
    root.AddComponent<WeaponUser>();
  });
  const engine::Template& gun = library.Register("TestGun", [](engine::GameObject& root) {
    root.AddComponent<RaycastWeapon>();
    root.AddComponent<GunWeaponUser>();
  });
  CombatDirector& director = *f.level().combatDirector;
  // Others leaves the player out, so this is a living computer-controlled human with an engaging
  // behaviour at index 1.
  Character& human = *f.Others(true).front();
  ASSERT_NE(director.SetupCharacterWeapon(bat, human), nullptr);
  const BaseCharacterBehaviour* engage = human.characterFSM->Behaviours()[1].get();
  EXPECT_EQ(typeid(*engage), typeid(ChaseBehaviour));
  // The new weapon raises OnChangeWeapon; the director rebuilds the machine from it.
  ASSERT_NE(director.SetupCharacterWeapon(gun, human), nullptr);
  // Fetched again because the swap replaces the machine; the pointer read before it belongs to the
  // old one.
  engage = human.characterFSM->Behaviours()[1].get();
  EXPECT_EQ(typeid(*engage), typeid(GunAttackBehaviour));
}

TEST_F(RulesTest, InitGivesEveryCharacterOfTheMatchItsMachineThePlayerFirst) {
  const LevelManager& level = f.level();
  ASSERT_EQ(level.characters.size(), 8u);
  for (const auto& handle : level.characters) {
    ASSERT_NE(handle->characterFSM, nullptr);
    const BaseCharacterBehaviour& first = *handle->characterFSM->Behaviours().front();
    // Compares two truth values, so it fails both for a player without the manual behaviour and
    // for a computer character that has it.
    EXPECT_EQ(typeid(first) == typeid(ManualBehaviour), handle->isPlayer);
  }
}

}  // namespace
