// Weapon pickups: who takes one (only the player, on the human side, on the same floor, within
// reach), what taking does to the weapon list, and the spawner's replacement after the delay.

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_surface.h"
#include "game/spawner.h"
#include "weapon_world.h"
#include "weapons/raycast_weapon.h"
#include "weapons/weapon_spawner.h"

namespace {

using hh::Character;
using hh::Role;
using hh::WeaponPicker;
using weapon_test::WeaponWorld;

// Exercises weapon pickups from both ends: a pickup being taken by a character, and a spawner
// keeping the map supplied. A pickup is instantiated from its template, told which weapon it
// holds, and then either asked directly for its taker or left to act as frames run. Taking one
// changes the character's weapon list and is announced through the event broker, which the spawner
// test also uses to start the level and report a pickup as taken.
class PickupTest : public ::testing::Test {
 protected:
  WeaponPicker& Pickup(engine::Vector3 at, const char* weapon = "weapon_rifle") {
    const engine::Template* t = world.engine.templates().Find("weapon_pickup");
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a reference.
    EXPECT_NE(t, nullptr);
    engine::GameObject& object = world.engine.Instantiate(*t, at, engine::IdentityRotation());
    auto& picker = *object.GetComponent<WeaponPicker>();
    picker.SetWeaponUser(world.engine.templates().Find(weapon));
    return picker;
  }

  WeaponWorld world;
};

TEST(PickupTakerTest, OnlyTheHumanSidePlayerOnTheSameFloorTakesIt) {
  struct Case {
    const char* what;
    Role role;
    bool player;
    engine::Vector3 feet;
    bool takes;
  };
  // Each later row changes one thing from the first: the player flag, the role, the height or the
  // sideways distance. A failure therefore points at a single rule.
  const Case cases[] = {
      {"the human player standing on it", Role::Human, true, {0.3f, 0, 0}, true},
      {"a computer human", Role::Human, false, {0.3f, 0, 0}, false},
      {"the player as a monster", Role::Kira, true, {0.3f, 0, 0}, false},
      {"the human player a floor above", Role::Human, true, {0.3f, 3, 0}, false},
      {"the human player out of reach", Role::Human, true, {3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // A new world for each row keeps earlier characters and pickups out of the search.
    WeaponWorld local;
    Character& taker = local.Make(c.role, c.feet, c.player);
    const engine::Template* t = local.engine.templates().Find("weapon_pickup");
    auto& picker = *local.engine.Instantiate(*t, {0, 0, 0}, engine::IdentityRotation()).GetComponent<WeaponPicker>();
    picker.SetWeaponUser(local.engine.templates().Find("weapon_rifle"));
    // Placed by hand: the floor would hold the body up otherwise.
    taker.transform().SetPosition(c.feet);
    // FindTaker is asked directly, with no frame run since the body was placed, so physics cannot
    // move it first.
    EXPECT_EQ(picker.FindTaker(*local.level) == &taker, c.takes) << c.what;
  }
}

TEST_F(PickupTest, TakingEquipsTheWeaponInUseAndHidesTheOldOne) {
  Character& player = world.Make(Role::Human, {0, 0, 0}, true);
  hh::Weapon& bat = world.Arm(player, "weapon_bat");
  // Held by handle because the pickup may be gone after the frames below, when a plain reference
  // would dangle.
  engine::Handle<WeaponPicker> picker(Pickup({0.2f, 0, 0}));
  int picked = 0;
  const auto token = hh::EventBroker::Instance()->OnPickupWeapon.AddListener([&picked](WeaponPicker&) { ++picked; });
  world.Frames(2);
  // The listener captures a local by reference, so it has to be removed before this test returns.
  hh::EventBroker::Instance()->OnPickupWeapon.RemoveListener(token);
  // The weapon in use sits at the front; the old one stays in the list behind it, with its object
  // inactive.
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
  engine::Handle<engine::GameObject> handle(object);
  // With no weapon to give, the pickup has to remove itself within the next frame.
  object.GetComponent<WeaponPicker>()->SetWeaponUser(nullptr);
  world.Frames(1);
  EXPECT_TRUE(!handle || !handle->activeInHierarchy());
}

}  // namespace

namespace {

// Sets up a level with a nav mesh, a general spawner and a weapon spawner that has four weapons to
// choose from. The map size and spawn delay are set before either spawner is added.
class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine.CreateGameObject("NavMesh").AddComponent<engine::NavMeshSurface>();
    world.level->mapSize = 40;
    // Value and maximum are equal, which fixes the delay at two seconds.
    world.level->levelDifficulty.weaponSpawnTime.value = 2;
    world.level->levelDifficulty.weaponSpawnTime.maxValue = 2;
    world.level->gameObject().AddComponent<hh::Spawner>();
    engine::GameObject& object = world.engine.CreateGameObject("WeaponSpawner");
    spawner = &object.AddComponent<hh::WeaponSpawner>();
    for (const char* name : {"weapon_pistol", "weapon_rifle", "weapon_sniper", "weapon_sword"}) {
      spawner->Weapons.push_back(world.engine.templates().Find(name));
    }
    spawner->weaponPickerTemplate = world.engine.templates().Find("weapon_pickup");
    world.Frames(1);
  }
  // Skips handles whose pickup is gone, so the size of the result is the number of pickups still
  // out.
  std::vector<engine::Vector3> Placed() const {
    std::vector<engine::Vector3> at;
    for (const auto& h : spawner->SpawnedWeapons) {
      if (h) at.push_back(h->transform().position());
    }
    return at;
  }
  // Compares every pair once, with a small tolerance for rounding.
  static void ExpectApart(const std::vector<engine::Vector3>& at, float spacing) {
    for (size_t i = 0; i < at.size(); ++i) {
      for (size_t j = i + 1; j < at.size(); ++j) EXPECT_GE(engine::Distance(at[i], at[j]), spacing - 1e-3f);
    }
  }

  WeaponWorld world;
  hh::WeaponSpawner* spawner = nullptr;
};

TEST_F(SpawnerTest, ThreePickupsAfterTheDelayAndAReplacementForATakenOne) {
  // The delay counts from this event: nothing is out at 1.5 s, and three pickups are at 2.5 s.
  hh::EventBroker::Instance()->EmitOnlevelStart();
  world.Seconds(1.5f);
  EXPECT_TRUE(Placed().empty()) << "pickups wait the level's weapon spawn time";
  world.Seconds(1);
  ASSERT_EQ(Placed().size(), 3u);
  // Pickups keep a fifth of the map size between them, here 40 / 5 = 8 units.
  ExpectApart(Placed(), 40.0f / 5);

  hh::WeaponPicker& taken = *spawner->SpawnedWeapons.front();
  // Imitates a player taking the pickup: the event goes out while the pickup still exists, and
  // only then is it cleaned up.
  hh::EventBroker::Instance()->EmitPickupWeapon(taken);
  taken.Clean();
  EXPECT_EQ(Placed().size(), 2u);
  world.Seconds(2.5f);
  ASSERT_EQ(Placed().size(), 3u);
  ExpectApart(Placed(), 40.0f / 5);
}

}  // namespace
