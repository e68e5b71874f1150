// Weapon pickups: who takes one (only the player, on the human side, on the same floor, within
// reach), what taking does to the weapon list, and the spawner's replacement after the delay.

#include <gtest/gtest.h>

#include "weapon_world.h"
#include "weapons/raycast_weapon.h"
#include "weapons/weapon_spawner.h"

namespace {

using hh::Character;
using hh::Role;
using hh::WeaponPicker;
using weapon_test::WeaponWorld;

class PickupTest : public ::testing::Test {
 protected:
  WeaponPicker& Pickup(engine::Vector3 at, const char* weapon = "weapon_rifle") {
    const engine::Template* t = world.engine.templates().Find("weapon_pickup");
    EXPECT_NE(t, nullptr);
    engine::GameObject& object = world.engine.Instantiate(*t, at, engine::IdentityRotation());
    auto& picker = *object.GetComponent<WeaponPicker>();
    picker.SetWeaponUser(world.engine.templates().Find(weapon));
    return picker;
  }

  WeaponWorld world;
};

TEST_F(PickupTest, OnlyTheHumanSidePlayerOnTheSameFloorTakesIt) {
  struct Case {
    const char* what;
    Role role;
    bool player;
    engine::Vector3 feet;
    bool takes;
  };
  const Case cases[] = {
      {"the human player standing on it", Role::Human, true, {0.3f, 0, 0}, true},
      {"a computer human", Role::Human, false, {0.3f, 0, 0}, false},
      {"the player as a monster", Role::Kira, true, {0.3f, 0, 0}, false},
      {"the human player a floor above", Role::Human, true, {0.3f, 3, 0}, false},
      {"the human player out of reach", Role::Human, true, {3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    WeaponWorld local;
    Character& taker = local.Make(c.role, c.feet, c.player);
    const engine::Template* t = local.engine.templates().Find("weapon_pickup");
    auto& picker = *local.engine.Instantiate(*t, {0, 0, 0}, engine::IdentityRotation()).GetComponent<WeaponPicker>();
    picker.SetWeaponUser(local.engine.templates().Find("weapon_rifle"));
    // Placed by hand: the floor would hold the body up otherwise.
    taker.transform().SetPosition(c.feet);
    EXPECT_EQ(picker.FindTaker(*local.level) == &taker, c.takes) << c.what;
  }
}

TEST_F(PickupTest, TakingEquipsTheWeaponInUseAndHidesTheOldOne) {
  Character& player = world.Make(Role::Human, {0, 0, 0}, true);
  hh::Weapon& bat = world.Arm(player, "weapon_bat");
  engine::Handle<WeaponPicker> picker(Pickup({0.2f, 0, 0}));
  int picked = 0;
  const auto token = hh::EventBroker::Instance()->OnPickupWeapon.AddListener([&picked](WeaponPicker&) { ++picked; });
  world.Frames(2);
  hh::EventBroker::Instance()->OnPickupWeapon.RemoveListener(token);
  const auto& list = player.WeaponManager()->Weapons();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(dynamic_cast<hh::RaycastWeapon*>(list[0].Get()), nullptr) << "the rifle is the one in use";
  EXPECT_EQ(list[1].Get(), &bat);
  EXPECT_FALSE(bat.gameObject().activeInHierarchy());
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(!picker || !picker->gameObject().activeInHierarchy()) << "the pickup went back to the pool";
}

TEST_F(PickupTest, APickupWithoutATemplateCleansItselfUp) {
  const engine::Template* t = world.engine.templates().Find("weapon_pickup");
  engine::GameObject& object = world.engine.Instantiate(*t, {5, 0, 5}, engine::IdentityRotation());
  object.GetComponent<WeaponPicker>()->SetWeaponUser(nullptr);
  world.Frames(1);
  engine::Handle<engine::GameObject> handle(object);
  EXPECT_TRUE(!handle || !handle->activeInHierarchy());
}

}  // namespace
