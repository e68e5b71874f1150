// Where a weapon's effects land: the key a broken object may drop (only near the navigation
// mesh), and the hammer's effect put on the ground below it.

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
    hh::PrefabStorage::Instance()->Key = marker;
    world.Frames(1);
  }
  int Markers() const {
    int count = 0;
    for (const auto& object : world.engine.objects()) {
      if (object->name == "weapon_tracer" && object->activeInHierarchy() && !object->IsDestroyRequested()) ++count;
    }
    return count;
  }

  WeaponWorld world;
  const engine::Template* marker = nullptr;
};

TEST_F(EffectsTest, AKeyDropsNearTheMeshAndNotOverAHole) {
  hh::Weapon::SpawnKey({200, 0, 200});
  EXPECT_EQ(Markers(), 0) << "no mesh within 10 units of the candidate";
  hh::Weapon::SpawnKey({0, 0, 0});
  ASSERT_EQ(Markers(), 1);
  world.Seconds(0.6f);
  for (const auto& object : world.engine.objects()) {
    if (object->name != "weapon_tracer") continue;
    const engine::Vector3 at = object->transform().position();
    EXPECT_LE(engine::Distance({at.x, 0, at.z}, {0, 0, 0}), 4.01f) << "the key jumps to a point near the break";
  }
}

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
