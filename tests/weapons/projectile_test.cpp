// Projectiles: one explosion, a blast that reaches at most eight colliders, the Vora's immunity,
// the player's reduced share carried on to later victims, and the monster's ranged shot flying
// to its target.

#include <gtest/gtest.h>

#include "characters/health.h"
#include "controls/perspective_camera.h"
#include "weapon_world.h"
#include "weapons/bullet_collision_handler.h"
#include "weapons/projectile_weapons.h"

namespace {

using hh::BulletCollisionHandler;
using hh::Character;
using hh::Role;
using weapon_test::WeaponWorld;

// Sets off projectiles among characters and compares the health each one lost. The blast tests
// place a shot by hand and explode it at once, leaving aiming and flight out of it. The last two
// go through a real weapon: it looks for targets, launches on its attack frame, and the shot
// travels while simulated time runs.
class ProjectileTest : public ::testing::Test {
 protected:
  // Returns a shot that has not exploded yet, with its damage and emitter set, so the caller
  // chooses the moment of the blast.
  BulletCollisionHandler& Shot(engine::Vector3 at, float damage, Character& emitter) {
    const engine::Template* t = world.engine.templates().Find("weapon_fireball_big_shot");
    EXPECT_NE(t, nullptr);
    engine::GameObject& shot = world.engine.Instantiate(*t, at, engine::IdentityRotation());
    auto& handler = *shot.GetComponent<BulletCollisionHandler>();
    handler.Damage = damage;
    handler.emitter = emitter.gameObject();
    return handler;
  }
  // Measured from full health, so it counts all damage since the character was made.
  static float Lost(Character& c) { return c.GetHealth().MaxHealth - c.GetHealth().CurrentHealth(); }

  WeaponWorld world;
};

TEST_F(ProjectileTest, AVoraInTheBlastIsNotHurtButTheOthersAre) {
  // The emitter stands twenty units away, well apart from the victims.
  Character& fyra = world.Make(Role::Fyra, {0, 0, -20});
  Character& vora = world.Make(Role::Vora, {1, 0, 0});
  Character& human = world.Make(Role::Human, {-1, 0, 0});
  world.Frames(1);
  Shot({0, 1, 0}, 30, fyra).Explode();
  EXPECT_FLOAT_EQ(Lost(vora), 0);
  EXPECT_FLOAT_EQ(Lost(human), 30);
}

TEST_F(ProjectileTest, ABlastThatHurtsThePlayerFirstGivesEveryLaterVictimThePlayersShare) {
  Character& vora = world.Make(Role::Vora, {0, 0, -20});
  Character& player = world.Make(Role::Human, {1, 0, 0}, true);
  Character& other = world.Make(Role::Human, {-1, 0, 0});
  world.Frames(1);
  BulletCollisionHandler& shot = Shot({0, 1, 0}, 40, vora);
  shot.Explode();
  ASSERT_EQ(shot.hitCharacters.size(), 2u);
  // The order decides the result: the share is carried only to victims found after the player, so
  // the other human has to come second.
  ASSERT_EQ(shot.hitCharacters[0].Get(), &player) << "the fixture needs the player found first";
  EXPECT_FLOAT_EQ(Lost(player), 12);
  EXPECT_FLOAT_EQ(Lost(other), 12);
  // The shot's own damage was lowered from 40 to 12, three tenths, which is why the next victim
  // also loses 12.
  EXPECT_FLOAT_EQ(shot.Damage, 12);
}

TEST_F(ProjectileTest, ItExplodesOnceAndItsBlastHoldsEightColliders) {
  Character& fyra = world.Make(Role::Fyra, {0, 0, -20});
  std::vector<Character*> crowd;
  // Two rows of five, with x from -2 to 2 and z at 1 or -1; for example, i = 7 stands at (0, 0,
  // -1). That is two more bodies than one blast can hold.
  for (int i = 0; i < 10; ++i) crowd.push_back(&world.Make(Role::Human, {static_cast<float>(i % 5) - 2, 0, i < 5 ? 1.0f : -1.0f}));
  world.Frames(1);
  BulletCollisionHandler& shot = Shot({0, 1, 0}, 10, fyra);
  const engine::Handle<BulletCollisionHandler> handle(shot);
  shot.Explode();
  // The second call must do nothing. Another blast would take 20 from someone or reach the two who
  // were spared, and the checks below would catch either.
  shot.Explode();
  int hurt = 0;
  for (Character* c : crowd) {
    EXPECT_TRUE(Lost(*c) == 0 || Lost(*c) == 10) << "hurt at most once";
    hurt += Lost(*c) > 0;
  }
  EXPECT_EQ(hurt, 8);
  world.Frames(1);
  EXPECT_FALSE(static_cast<bool>(handle)) << "the projectile is gone";
}

TEST_F(ProjectileTest, ABlastBreaksABreakableObject) {
  Character& fyra = world.Make(Role::Fyra, {0, 0, -20});
  engine::GameObject& crate = world.Breakable({2, 0.5f, 0});
  engine::Handle<engine::GameObject> handle(crate);
  world.Frames(1);
  Shot({0, 1, 0}, 10, fyra).Explode();
  // The crate is looked for only after a frame has passed since the blast.
  world.Frames(1);
  EXPECT_FALSE(static_cast<bool>(handle));
}

TEST_F(ProjectileTest, AFyrasLaserFindsAHumanAndItsBoltHurtsOnArrival) {
  Character& fyra = world.Make(Role::Fyra);
  auto& laser = world.Arm<hh::ZombieRangeWeapon>(fyra, "weapon_laser_red");
  Character& human = world.Make(Role::Human, {0, 0, 8});
  world.Frames(1);
  fyra.WeaponManager()->OnUpdate();
  ASSERT_EQ(laser.results.Characters.size(), 1u) << "rays at the authored aim height find the human";
  EXPECT_TRUE(fyra.isAttacking);
  // Gives the attack frame time to come and the bolt time to cover the eight units.
  world.Seconds(2);
  EXPECT_GT(Lost(human), 0) << "the bolt exploded at the target";
}

TEST_F(ProjectileTest, AManualThrowWithNothingInViewLandsRangeAheadOfTheCamera) {
  Character& player = world.Make(Role::Human, {0, 0, 0}, true);
  auto& grenade = world.Arm<hh::ThrowWeapon>(player, "weapon_grenade");
  world.Frames(1);
  grenade.Draw();
  // The throw falls back to a point ahead of the camera only when no target was found, so the view
  // has to be empty here.
  ASSERT_TRUE(grenade.results.Empty());
  grenade.OnAttackFrame();
  world.Seconds(3);
  std::vector<BulletCollisionHandler*> shots;
  world.engine.FindObjectsOfType(shots);
  ASSERT_EQ(shots.size(), 1u) << "a throw that touches nothing stays where its arc ends";
  const engine::Transform& eye = player.perspectiveCamera->transform();
  // The arc ends at the weapon's range along the camera's forward direction, measured from the
  // camera and not from the player's feet.
  const engine::Vector3 expected = eye.position() + eye.forward() * grenade.data->Range;
  EXPECT_NEAR(engine::Distance(shots[0]->transform().position(), expected), 0, 0.05f);
}

}  // namespace
