// The camera's states through a real match on a shipped level: the lobby glide, the zoom
// from there into the player's eyes during the count-down, first person in play, the pull-back
// when the match is decided (stopping at a wall), and the recoil's kick.

#include <gtest/gtest.h>

#include "characters/character.h"
#include "controls/perspective_camera.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/camera.h"
#include "game/camera_controller.h"
#include "game/match_fixture.h"

namespace {

using hh::CameraController;
using hh::CameraState;

class CameraTest : public ::testing::Test {
 protected:
  // Level 2: the first level may be the tutorial, whose player is always its monster.
  CameraTest() : f([](hh::BootOptions& o) {
    o.contentDir = HH_SOURCE_CONTENT_DIR;
    o.startLevel = 2;
  }) {}
  CameraController& camera() { return *CameraController::Instance(); }
  float DistanceToEye() {
    return engine::Distance(camera().transform().position(), f.player().perspectiveCamera->transform().position());
  }

  testing_support::MatchFixture f;
};

TEST_F(CameraTest, TheLobbyGlidesToAStationAndOpensTheLobbyWhenItArrives) {
  ASSERT_TRUE(f.RunUntilLobby());
  f.Seconds(1.1f);
  bool atAStation = false;
  for (const auto& station : f.level().mapCameras) {
    atAStation = atAStation || engine::Distance(station->transform().position(), camera().transform().position()) < 0.01f;
  }
  EXPECT_TRUE(atAStation);
  EXPECT_FALSE(camera().isFollowing);
}

TEST_F(CameraTest, TheCountDownZoomsIntoTheEyesThenPlayIsSeenFromThem) {
  f.Start(hh::Role::Human);
  ASSERT_TRUE(f.RunUntil(hh::GameState::PRE_START_GAME));
  f.Frames(3);
  EXPECT_EQ(camera().state, CameraState::ThirdPerson_MovingIn);
  EXPECT_FALSE(f.player().CanMove()) << "the player waits for the camera";
  EXPECT_GT(DistanceToEye(), 1);
  f.Seconds(1.6f);
  EXPECT_EQ(f.player().perspectiveCamera->GetPerspective(), hh::Perspective::FirstPerson);
  EXPECT_TRUE(f.player().CanMove());
  f.Frames(1);
  EXPECT_EQ(camera().state, CameraState::FirstPerson);
  EXPECT_LT(DistanceToEye(), 1e-3f);
  ASSERT_TRUE(f.RunUntil(hh::GameState::IN_GAME));
  f.Frames(2);
  EXPECT_LT(DistanceToEye(), 1e-3f);
  EXPECT_TRUE(camera().ingameMask);
}

TEST_F(CameraTest, ADecidedMatchPullsBackBehindThePlayerAndStopsAtAWall) {
  f.StartMatch(hh::Role::Human);
  f.Frames(2);
  hh::Character& player = f.player();
  player.SetCanMove(false);  // it stands where the wall is put behind it
  const engine::Vector3 offset = player.transform().rotation() * camera().positionOffsetIngame;
  engine::GameObject& wall = f.engine.CreateGameObject("Wall");
  wall.SetLayer(0);
  wall.transform().SetPosition(player.transform().position() + offset * 0.5f);
  wall.AddComponent<engine::BoxCollider>().SetSize({6, 6, 0.2f});
  wall.transform().SetRotation(player.transform().rotation());
  f.Frames(1);
  player.CanDie = true;
  player.Die(nullptr);  // a loss: nobody turns round to celebrate
  ASSERT_TRUE(f.RunUntil(hh::GameState::END_GAME, 5));
  f.Seconds(1);
  EXPECT_EQ(camera().state, CameraState::ThirdPerson_MovingOut);
  EXPECT_NEAR(camera().transform().eulerAngles().x, CameraController::ZOOM_OUT_PITCH, 0.5f);
  const float away = engine::Distance(camera().transform().position(), player.transform().position());
  EXPECT_LT(away, engine::Magnitude(offset) * 0.6f) << "it stops where the wall is";
  EXPECT_GT(away, 0.5f);
}

TEST_F(CameraTest, FollowingWithoutATargetSaysSoAndDoesNothing) {
  engine::GameObject& holder = f.engine.CreateGameObject("Spare");
  CameraController& spare = holder.AddComponent<CameraController>();
  engine::LogCapture log;
  spare.SetFollow(true);
  EXPECT_FALSE(spare.isFollowing);
  EXPECT_TRUE(log.Contains("isFollow is set to true but there is no target is set!"));
}

TEST_F(CameraTest, AScopedShotOfMagnitudeSixNarrowsTheViewFrom25To22AndAHalfForAMoment) {
  ASSERT_TRUE(f.RunUntilLobby());
  engine::GameObject& eye = f.engine.CreateGameObject("MainCamera");
  eye.tag = "MainCamera";
  engine::Camera& main = eye.AddComponent<engine::Camera>();
  f.Frames(1);  // the controller takes the camera
  camera().SetFieldOfView(CameraController::SCOPE_FIELD_OF_VIEW);
  camera().Recoil(6, true);
  f.Frames(3);  // 0.05 of the kick's 0.06 s: nearly all the way to 25 - 25 / 60 * 6
  EXPECT_LT(main.fieldOfView, 23);
  EXPECT_GE(main.fieldOfView, 22.5f);
  f.Frames(2);
  EXPECT_FLOAT_EQ(main.fieldOfView, 25);
}

}  // namespace
