// The player's weapon model in first person: its renderers move to the layer only the weapon
// camera draws, and the weapon camera is lowered by the model's height; the default layer puts
// both back.

#include <gtest/gtest.h>

#include "engine/scene_view/camera.h"
#include "game/camera_controller.h"
#include "presentation/view_rig.h"
#include "weapon_world.h"

namespace {

using hh::Character;
using hh::Role;
using weapon_test::WeaponWorld;

TEST(WeaponUserTest, FirstPersonLayerAndWeaponCameraHeight) {
  WeaponWorld world;
  hh::ViewRig& rig = hh::ViewRig::Create(world.engine);
  world.engine.CreateGameObject("CameraController").AddComponent<hh::CameraController>();
  world.Frames(1);  // the controller takes the cameras over
  Character& player = world.Make(Role::Human, {0, 0, 0}, true);
  hh::Weapon& rifle = world.Arm(player, "weapon_rifle");
  hh::WeaponUser& model = *rifle.User();
  model.CameraHeight = 0.3f;
  ASSERT_FALSE(model.renderers.empty());

  player.WeaponManager()->SetFPSLayer(true);
  for (const auto& r : model.renderers) EXPECT_EQ(r->layer(), engine::Layers::FPS);
  EXPECT_NEAR(rig.weaponCamera->transform().localPosition().y, -0.3f, 1e-6f);

  player.WeaponManager()->SetDefaultLayer(true);
  for (const auto& r : model.renderers) EXPECT_EQ(r->layer(), engine::Layers::Default);
  EXPECT_EQ(rig.weaponCamera->transform().localPosition(), engine::Vector3(0));

  player.WeaponManager()->SetFPSLayer(false);
  EXPECT_EQ(rig.weaponCamera->transform().localPosition(), engine::Vector3(0)) << "a computer's model leaves the camera";
}

}  // namespace
