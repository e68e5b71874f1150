// The view rig follows the camera controller, and its target's eyes in play or in first person.

#include <gtest/gtest.h>

#include "characters/character_world.h"
#include "controls/perspective_camera.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/figure_model.h"
#include "game/camera_controller.h"
#include "presentation/view_rig.h"

namespace {

using engine::Vector3;

void ExpectAt(const engine::Transform& actual, const engine::Transform& expected) {
  EXPECT_LT(engine::Distance(actual.position(), expected.position()), 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(actual.rotation(), expected.rotation())), 1, 1e-4f);
}

class ViewRigTest : public ::testing::Test {
 protected:
  ViewRigTest() : rig(hh::ViewRig::Create(world.engine)) {
    controllerObject.transform().SetPosition({3, 12, -20});
    controllerObject.transform().SetEulerAngles({30, 10, 0});
  }
  void Frame() { world.engine.Step(character_test::CharacterWorld::FRAME); }

  character_test::CharacterWorld world;
  hh::ViewRig& rig;
  engine::GameObject& controllerObject = world.engine.CreateGameObject("CameraController");
  hh::CameraController& controller = controllerObject.AddComponent<hh::CameraController>();
};

TEST_F(ViewRigTest, SitsWhereTheControllerIsUntilItFollowsSomeoneInFirstPerson) {
  hh::Character* player = world.Spawn(hh::Role::Human, {5, 0, 5});
  ASSERT_NE(player, nullptr);
  hh::PerspectiveCamera* eye = player->perspectiveCamera.Get();
  ASSERT_NE(eye, nullptr);
  engine::FigureModel* figure = player->gameObject().GetComponentInChildren<engine::FigureModel>();
  ASSERT_NE(figure, nullptr);
  Frame();
  ExpectAt(rig.transform(), controllerObject.transform());
  EXPECT_FALSE(rig.weaponCamera->enabled());

  controller.SetTargetFollow(*player);
  controller.SetIngameMask();
  eye->SetPerspective(hh::Perspective::FirstPerson);
  eye->transform().SetLocalRotation(engine::Euler(-15, 0, 0));
  Frame();
  ExpectAt(rig.transform(), eye->GetCameraTransform());
  EXPECT_TRUE(rig.weaponCamera->enabled());
  EXPECT_TRUE(figure->shadowsOnly);  // the player does not see the inside of its own head

  eye->SetPerspective(hh::Perspective::ThirdPerson);  // still in play: still the player's view
  eye->transform().SetLocalRotation(engine::Euler(-15, 0, 0));
  Frame();
  ExpectAt(rig.transform(), eye->GetCameraTransform());

  controller.SetLobbyMask();
  Frame();
  ExpectAt(rig.transform(), controllerObject.transform());
  EXPECT_FALSE(rig.weaponCamera->enabled());
  EXPECT_FALSE(figure->shadowsOnly);
}

TEST_F(ViewRigTest, LetsGoOfAFigureWhenFollowingStops) {
  hh::Character* player = world.Spawn(hh::Role::Kira);
  ASSERT_NE(player, nullptr);
  player->perspectiveCamera->SetPerspective(hh::Perspective::FirstPerson);
  controller.SetTargetFollow(*player);
  Frame();
  engine::FigureModel* figure = player->gameObject().GetComponentInChildren<engine::FigureModel>();
  ASSERT_TRUE(figure->shadowsOnly);
  controller.SetFollow(false);
  Frame();
  EXPECT_FALSE(figure->shadowsOnly);
  ExpectAt(rig.transform(), controllerObject.transform());
}

}  // namespace
