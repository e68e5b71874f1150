// The attack frame of a character's attack clip reaches the weapon that started the attack,
// through the model's SkillAnimTrigger, at the time the clip timings say.

#include <gtest/gtest.h>

#include "character_world.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "game/game_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon.h"

namespace {

using character_test::CharacterWorld;
using hh::Character;

// A weapon that only notes when its blow lands.
class RecordingWeapon : public hh::Weapon {
 public:
  void OnAttackFrame() override { landed.push_back(engine::Time::time()); }
  std::vector<float> landed;
};

class SkillAnimTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override { savedStats = hh::GameManager::stats; }
  void TearDown() override { hh::GameManager::stats = savedStats; }

  // Two weapons on the character, in list order, once it has run its first frame.
  void Arm(Character& c) {
    world.Frames(1);
    ASSERT_NE(c.WeaponManager(), nullptr);
    for (RecordingWeapon*& w : weapons) {
      w = &world.engine.CreateGameObject("Weapon", &c.transform()).AddComponent<RecordingWeapon>();
      c.WeaponManager()->weapons.emplace_back(w);
    }
  }
  // Starts an attack with the weapon at `index`, as a weapon does, and steps until its blow
  // lands; the seconds it took, or -1.
  float Strike(Character& c, int index) {
    c.Attack();
    c.LastWeaponUsed = index;
    const float start = world.Now();
    const size_t before = weapons[static_cast<size_t>(index)]->landed.size();
    for (int frame = 0; frame < 120; ++frame) {
      world.Frames(1);
      if (weapons[static_cast<size_t>(index)]->landed.size() > before) return world.Now() - start;
    }
    return -1;
  }
  float BlowTime(const Character& c) const {
    const engine::AnimatorController* timings = engine::AnimatorControllers::Find(c.aliveAnimator->controllerName());
    const engine::AttackClip clip = timings->Attack(c.aliveAnimator->GetInteger("Skill"));
    return clip.length * clip.attackFrame;
  }

  CharacterWorld world;
  hh::Stats savedStats;
  RecordingWeapon* weapons[2] = {nullptr, nullptr};
};

TEST_F(SkillAnimTriggerTest, BlowLandsOnTheWeaponThatAttackedAtTheClipsAttackFrame) {
  Character& kira = world.Ready(hh::Role::Kira);
  Arm(kira);
  world.Frames(1);
  const float expected = BlowTime(kira);
  EXPECT_NEAR(Strike(kira, 1), expected, 2.5f / 60);
  EXPECT_EQ(weapons[1]->landed.size(), 1u);
  EXPECT_TRUE(weapons[0]->landed.empty()) << "only the weapon that attacked strikes";
}

TEST_F(SkillAnimTriggerTest, ThePlayersUpgradedAttackSpeedBringsTheBlowForward) {
  hh::GameManager::stats.SetAtkSpeed(400);  // AtkSpeed 1 + 400 × 0.0025 = 2
  Character& player = world.Ready(hh::Role::Human, true);
  Arm(player);
  world.Frames(1);
  const float expected = BlowTime(player) / 2;
  EXPECT_NEAR(Strike(player, 0), expected, 2.5f / 60);
  EXPECT_EQ(player.aliveAnimator->controllerName(), player.firstPersonAnimatorController);
}

TEST_F(SkillAnimTriggerTest, FrozenOrDeadCharacterLandsNoBlow) {
  Character& kira = world.Ready(hh::Role::Kira);
  Arm(kira);
  world.Frames(1);
  kira.Freeze();
  EXPECT_LT(Strike(kira, 0), 0);
  kira.Unfreeze();
  world.Seconds(1);
  EXPECT_EQ(weapons[0]->landed.size(), 1u) << "the held swing finishes once unfrozen";
  kira.Attack();
  kira.Die(nullptr);
  world.Seconds(2);
  EXPECT_EQ(weapons[0]->landed.size(), 1u);
}

}  // namespace
