// Scope poses: the move under the camera lands exactly on the scope pose with the view at 25
// degrees after 0.2 s whatever the frame rate, and the way back and the reset restore the hand.

#include <gtest/gtest.h>

#include "controls/camera_config.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene_view/camera.h"
#include "weapons/preset_positioner.h"

namespace {

using hh::PresetPositioner;

// Moves a weapon model between a hand and the camera and checks its parent, position and field of
// view along the way. The test parameter is the length of one frame in seconds, used for every
// engine step, so each test runs once per frame rate. The fixture builds the camera, the hand and
// the model, then steps once before the test body starts.
class PresetPositionerTest : public ::testing::TestWithParam<float> {
 protected:
  PresetPositionerTest() {
    camera = &engine.CreateGameObject("Camera").AddComponent<engine::Camera>();
    // The positioner is never handed this camera; the tag marks it as the main one.
    camera->gameObject().tag = "MainCamera";
    camera->transform().SetPosition({0, 1.6f, 0});
    hand = &engine.CreateGameObject("Hand");
    hand->transform().SetPosition({0.4f, 1.2f, 0.3f});
    engine::GameObject& model = engine.CreateGameObject("Model", &hand->transform());
    pose = &model.AddComponent<PresetPositioner>();
    pose->presetPosition = {0.1f, 0, 0.2f};
    pose->scopePosition = {0, -0.1f, 0.35f};
    pose->scopeRotation = engine::Euler(0, 5, 0);
    pose->ApplyPreset();
    engine.Step(GetParam());
  }
  // The active camera config is reached through a static call and not owned by the fixture, so a
  // scope left on could carry over into the next test.
  ~PresetPositionerTest() override { hh::CameraConfig::Active().SetScope(false); }
  // Runs whole frames, so it can overshoot: at 24 frames per second 0.1 s becomes three steps,
  // 0.125 s, which is still short of the 0.2 s move.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += GetParam()) engine.Step(GetParam());
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::GameObject* hand = nullptr;
  PresetPositioner* pose = nullptr;
};

TEST_P(PresetPositionerTest, IntoTheScopeAndBackOut) {
  pose->MoveToScope();
  Run(0.1f);
  EXPECT_FALSE(pose->IsScope);
  // A view strictly between 25 and 60 degrees shows the move is under way and has not jumped to
  // its end.
  EXPECT_GT(camera->fieldOfView, 25);
  EXPECT_LT(camera->fieldOfView, 60);
  Run(0.15f);
  EXPECT_TRUE(pose->IsScope);
  EXPECT_TRUE(hh::CameraConfig::Active().isScope);
  EXPECT_EQ(pose->transform().parent(), &camera->transform());
  EXPECT_EQ(pose->transform().localPosition(), pose->scopePosition);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 25);

  pose->MoveOutScope();
  Run(0.25f);
  EXPECT_FALSE(pose->IsScope);
  EXPECT_EQ(pose->transform().parent(), &hand->transform());
  EXPECT_EQ(pose->transform().localPosition(), pose->presetPosition);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_P(PresetPositionerTest, ResetLeavesTheScopeAtOnce) {
  pose->MoveToScope();
  Run(0.1f);
  pose->Reset();
  // No frame runs after Reset, so it has to restore the parent, position and view by itself.
  EXPECT_EQ(pose->transform().parent(), &hand->transform());
  EXPECT_EQ(pose->transform().localPosition(), pose->presetPosition);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  // Together with the first 0.1 s this passes the 0.2 s at which the move would have finished.
  Run(0.2f);
  EXPECT_FALSE(pose->IsScope) << "the interrupted move does not finish later";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PresetPositionerTest, ::testing::Values(1.0f / 24, 1.0f / 60, 1.0f / 144));

}  // namespace
