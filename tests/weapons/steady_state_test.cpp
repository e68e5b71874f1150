// A weapon's per-frame decision reuses its buffers: once they have grown, a detection pass, a
// gun's ray and a projectile weapon's rays allocate nothing.

#include <gtest/gtest.h>

#include "core/alloc_counter.h"
#include "weapon_world.h"
#include "weapons/cone_fov_weapon.h"
#include "weapons/projectile_weapons.h"
#include "weapons/raycast_weapon.h"

namespace {

using hh::Character;
using hh::Role;
using weapon_test::WeaponWorld;

// Arms three characters amid targets, runs each weapon's detection a few times, then counts
// allocations over 50 further passes. No frame is stepped after the warm-up starts, so the counted
// passes look at the same scene and need no larger buffers.
TEST(WeaponSteadyStateTest, DetectionPassesAllocateNothingOnceWarm) {
  WeaponWorld world;
  Character& kira = world.Make(Role::Kira);
  auto& claws = world.Arm<hh::ZombieWeapon>(kira, "weapon_kira_claws");
  Character& gunner = world.Make(Role::Human, {3, 0, 0});
  auto& gun = world.Arm<hh::RaycastWeapon>(gunner, "weapon_rifle");
  Character& fyra = world.Make(Role::Fyra, {-3, 0, 0});
  auto& laser = world.Arm<hh::ZombieRangeWeapon>(fyra, "weapon_laser_blue");
  world.Make(Role::Human, {0.5f, 0, 3});
  world.Make(Role::Kira, {3, 0, 6});
  world.Make(Role::Human, {-3, 0, 6});
  world.Breakable({-1, 0.5f, 2});
  world.Frames(1);
  for (int warm = 0; warm < 3; ++warm) {
    claws.fieldOfView->DrawFieldOfView();
    gun.Draw();
    laser.Draw();
  }
  // A pass that found no target would store nothing and so prove little about the buffers; each
  // weapon must hold a result before counting starts.
  ASSERT_FALSE(claws.fieldOfView->Characters().empty());
  ASSERT_FALSE(gun.Characters().empty());
  ASSERT_FALSE(laser.results.Empty());
  // Opened after the warm-up and the asserts, so the first growth of the buffers stays out of the
  // count.
  testing_support::AllocationScope scope;
  for (int i = 0; i < 50; ++i) {
    claws.fieldOfView->DrawFieldOfView();
    gun.Draw();
    laser.Draw();
  }
  EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
