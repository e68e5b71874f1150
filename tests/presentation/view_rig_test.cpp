// The window's cameras: the rig makes them, the camera controller takes them over, places them
// where it looks at the end of every frame and turns the weapon layer on for the match.

#include <gtest/gtest.h>

#include "characters/character_world.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/camera.h"
#include "game/camera_controller.h"
#include "presentation/view_rig.h"

namespace {

TEST(ViewRig, MakesTheMainCameraAndTheWeaponLayerOverIt) {
  character_test::CharacterWorld world;
  hh::ViewRig& rig = hh::ViewRig::Create(world.engine);
  ASSERT_TRUE(rig.mainCamera && rig.weaponCamera);
  EXPECT_EQ(engine::Camera::main(), rig.mainCamera.Get());
  EXPECT_EQ(rig.weaponCamera->transform().parent(), &rig.mainCamera->transform());
  EXPECT_EQ(rig.weaponCamera->clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_GT(rig.weaponCamera->depth, rig.mainCamera->depth);
  EXPECT_TRUE(rig.weaponCamera->DrawsLayer(engine::Layers::FPS));
  EXPECT_FALSE(rig.mainCamera->DrawsLayer(engine::Layers::FPS));
  EXPECT_FALSE(rig.weaponCamera->enabled());  // until a match is in play
}

TEST(ViewRig, TheCameraControllerPlacesItAndTurnsTheWeaponLayerOnInTheMatch) {
  character_test::CharacterWorld world;
  hh::ViewRig& rig = hh::ViewRig::Create(world.engine);
  engine::GameObject& controllerObject = world.engine.CreateGameObject("CameraController");
  hh::CameraController& controller = controllerObject.AddComponent<hh::CameraController>();
  controllerObject.transform().SetPosition({3, 12, -20});
  controllerObject.transform().SetEulerAngles({30, 10, 0});
  world.engine.Step(character_test::CharacterWorld::FRAME);
  world.engine.Step(character_test::CharacterWorld::FRAME);
  EXPECT_LT(engine::Distance(rig.transform().position(), controllerObject.transform().position()), 1e-4f);
  controller.SetIngameMask();
  EXPECT_TRUE(rig.weaponCamera->enabled());
  controller.SetLobbyMask();
  EXPECT_FALSE(rig.weaponCamera->enabled());
}

}  // namespace
