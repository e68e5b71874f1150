// Guns: the damage rule by level and role, magazines and their extension, reloading, and a
// computer gunner's shot from its lowered ray through to the kill when the tracer lands.

#include <gtest/gtest.h>

#include "characters/health.h"
#include "weapon_world.h"
#include "weapons/raycast_weapon.h"

namespace {

using hh::Character;
using hh::RaycastWeapon;
using hh::Role;
using weapon_test::WeaponWorld;

// Covers guns from the bare damage formula up to whole shots in a small simulated world. The
// formula is checked from a table, with no characters or engine involved. The other tests make
// characters, arm them and drive the gun by direct calls, letting simulated time pass where a
// reload or a tracer has to finish.
TEST(GunDamageTest, ByLevelRoleAndVictim) {
  struct Case {
    const char* what;
    // Filled by position: base damage, level, the player's role, whether the victim is the player,
    // whether the shooter is, then armour and damage stat. The two neighbouring flags are easy to
    // swap.
    RaycastWeapon::DamageCase c;
    float expected;
  };
  // Order matters in the sums. A human player hit at level 1 takes (20 - 0.4) * 0.25 = 4.9, armour
  // first. In the last row the monster rule first cuts 20 to 5, armour 1 leaves 4, and the quarter
  // for hitting the player leaves 1. Armour counts only when the player is the victim, so the
  // first row stays at 20.
  const Case cases[] = {
      {"computer on computer", {20, 1, Role::Human, false, false, 0.3f, 0.6f}, 20},
      {"the player's shot adds the damage stat", {20, 1, Role::Human, false, true, 0.3f, 0.6f}, 20.6f},
      {"hitting the player at level 1: a quarter after armour", {20, 1, Role::Human, true, false, 0.4f, 0}, 0.25f * 19.6f},
      {"hitting the player at level 11: half", {20, 11, Role::Human, true, false, 0.4f, 0}, 0.5f * 19.6f},
      {"hitting the player at level 40: still half", {20, 40, Role::Human, true, false, 0, 0}, 10},
      {"a monster player at level 1 faces a quarter", {20, 1, Role::Kira, false, false, 0, 0}, 5},
      {"a monster player at level 6", {20, 6, Role::Vora, false, false, 0, 0}, 10},
      {"a monster player from level 16 on faces full guns", {20, 16, Role::Kira, false, false, 0, 0}, 20},
      {"a monster player shot at level 1", {20, 1, Role::Kira, true, false, 1, 0}, (5 - 1) * 0.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(RaycastWeapon::GunDamage(c.c), c.expected, 1e-4f) << c.what;
}

class GunTest : public ::testing::Test {
 protected:
  WeaponWorld world;
};

TEST_F(GunTest, TheMagazineBoosterGrowsByUpToTenAndRefills) {
  Character& human = world.Make(Role::Human);
  auto& gun = world.Arm<RaycastWeapon>(human, "weapon_pistol");
  // The gains are 4, 10, 0 and 10: a magazine of 2 is too small to grow, while 30 and 100 both
  // stop at ten more.
  const struct {
    int magazine, extended;
  } cases[] = {{10, 14}, {30, 40}, {2, 2}, {100, 110}};
  for (const auto& c : cases) {
    gun.MaxBulletCount = c.magazine;
    // Emptied first, so that the second check proves a refill and not just a larger limit.
    gun.CurrentBulletCount = 0;
    gun.ExtendMagazine();
    EXPECT_EQ(gun.MaxBulletCount, c.extended) << c.magazine;
    EXPECT_EQ(gun.CurrentBulletCount, c.extended) << c.magazine;
  }
  // The last row left the magazine at 110, so there is an extension to undo here.
  gun.Renew();
  EXPECT_EQ(gun.MaxBulletCount, gun.rangeData->Magazine) << "renewing sets the magazine back";
}

TEST_F(GunTest, TheLastBulletStartsAReloadThatRefillsAfterASecondAndAHalf) {
  Character& human = world.Make(Role::Human);
  auto& gun = world.Arm<RaycastWeapon>(human, "weapon_pistol");
  ASSERT_GT(gun.MaxBulletCount, 2);
  gun.CurrentBulletCount = 2;
  gun.Fire();
  EXPECT_EQ(gun.CurrentBulletCount, 1);
  EXPECT_FALSE(gun.isReloading);
  // No simulated time passes between the shots, so the attack flag is cleared by hand before the
  // second one.
  human.isAttacking = false;
  gun.Fire();
  EXPECT_EQ(gun.CurrentBulletCount, 0);
  EXPECT_TRUE(gun.isReloading);
  gun.Fire();
  EXPECT_EQ(gun.CurrentBulletCount, 0) << "an empty gun refuses";
  // The two waits bracket the reload: still empty at 1.2 s, full at 1.6 s.
  world.Seconds(1.2f);
  EXPECT_EQ(gun.CurrentBulletCount, 0);
  world.Seconds(0.4f);
  EXPECT_EQ(gun.CurrentBulletCount, gun.MaxBulletCount);
  EXPECT_FALSE(gun.isReloading);
}

TEST_F(GunTest, ReloadRequestsDuringAReloadAreIgnoredAndLeftoverBulletsStillFire) {
  Character& human = world.Make(Role::Human);
  auto& gun = world.Arm<RaycastWeapon>(human, "weapon_rifle");
  gun.CurrentBulletCount = 5;
  gun.ReloadMagazine(0);
  // The second request comes at 0.8 s and the final check at 1.6 s. Had it restarted the 1.5 s
  // reload, the magazine would not fill until about 2.3 s and that check would fail.
  world.Seconds(0.8f);
  gun.ReloadMagazine(0);  // ignored: the first one finishes on time
  gun.Fire();
  EXPECT_EQ(gun.CurrentBulletCount, 4);
  world.Seconds(0.8f);
  EXPECT_EQ(gun.CurrentBulletCount, gun.MaxBulletCount);
}

TEST_F(GunTest, AComputerGunnerShootsAMonsterAndTheKillWaitsForTheTracer) {
  Character& gunner = world.Make(Role::Human);
  auto& gun = world.Arm<RaycastWeapon>(gunner, "weapon_sniper");
  Character& kira = world.Make(Role::Kira, {0, 0, 8});
  world.Frames(1);
  // Leaves one point of health, so a single hit is enough to kill.
  kira.GetHealth().TakeDamage(kira.GetHealth().CurrentHealth() - 1, nullptr);
  gunner.WeaponManager()->OnUpdate();
  ASSERT_EQ(gun.Characters().size(), 1u) << "the lowered ray finds the monster";
  EXPECT_EQ(gun.CurrentBulletCount, gun.MaxBulletCount - 1);
  int frames = 0;
  // The frame limit makes a shot that never takes effect fail at the assertion below instead of
  // looping forever.
  while (kira.GetHealth().CurrentHealth() > 0 && frames < 180) {
    world.Frames(1);
    ++frames;
  }
  ASSERT_LE(kira.GetHealth().CurrentHealth(), 0) << "the attack frame applied the damage";
  // Running out of health and ceasing to be alive are checked separately, with a few frames in
  // between for the tracer.
  world.Frames(3);
  EXPECT_FALSE(kira.IsAlive) << "the tracer landed and killed";
}

TEST_F(GunTest, OnlyTheFirstObjectOnTheRayCounts) {
  Character& gunner = world.Make(Role::Human);
  auto& gun = world.Arm<RaycastWeapon>(gunner, "weapon_rifle");
  Character& inTheWay = world.Make(Role::Human, {0, 0, 4});
  Character& behind = world.Make(Role::Kira, {0, 0, 8});
  world.Frames(1);
  // Draw gathers the targets that KillAllInRange then works through, so it has to come first.
  gun.Draw();
  ASSERT_EQ(gun.Characters().size(), 1u);
  EXPECT_EQ(gun.Characters()[0].Get(), &inTheWay) << "with no rules nobody is an ally, but the human hides the monster";
  const float before = behind.GetHealth().CurrentHealth();
  gun.KillAllInRange();
  EXPECT_FLOAT_EQ(behind.GetHealth().CurrentHealth(), before);
  EXPECT_FLOAT_EQ(inTheWay.GetHealth().CurrentHealth(), inTheWay.GetHealth().MaxHealth) << "guns never hurt humans";
}

}  // namespace
