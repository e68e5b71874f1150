// Where a weapon's effects land: the hammer's effect put on the ground below it. (The key a broken
// object drops is a collectible: tests/collectibles/key_drop_test.cpp.)

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_surface.h"
#include "weapon_world.h"

namespace {

using weapon_test::WeaponWorld;

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    world.engine.CreateGameObject("NavMesh").AddComponent<engine::NavMeshSurface>();
    marker = world.engine.templates().Find("weapon_tracer");
    world.Frames(1);
  }

  WeaponWorld world;
  const engine::Template* marker = nullptr;
};

TEST_F(EffectsTest, TheHammerPutsItsEffectOnTheGroundOrFallsBackToItsPose) {
  engine::GameObject& model = world.engine.CreateGameObject("Hammer");
  auto& hammer = model.AddComponent<hh::HammerWeaponUser>();
  engine::GameObject& point = world.engine.CreateGameObject("Fx", &model.transform());
  hammer.fx = marker;
  hammer.fxPoint = point;
  point.transform().SetPosition({1, 7, 1});
  world.Frames(1);
  hammer.OnAttackFrame();
  ASSERT_TRUE(hammer.newFx);
  EXPECT_NEAR(hammer.newFx->transform().position().y, 4, 1e-3f) << "4 above the floor's top";
  point.transform().SetPosition({500, 7, 500});
  world.Frames(1);
  hammer.OnAttackFrame();
  ASSERT_TRUE(hammer.newFx);
  EXPECT_NEAR(engine::Distance(hammer.newFx->transform().position(), {500, 7, 500}), 0, 1e-3f);
}

}  // namespace
