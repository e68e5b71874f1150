/*
 * Runs a ManualMover against a real engine with physics and injected input, and checks its
 * turning, pitch limits, jumping and footstep loop. The fixture builds a floor and a character
 * with a capsule, and each test puts its own mover on that character. Input is injected first,
 * engine.Step then runs the frame that delivers it, and only after that does the test call Rotate
 * or Move by hand, so this order has to be kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters/character.h"
#include "controls/camera_config.h"
#include "controls/manual_mover.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/assets/content.h"
#include "engine/prefs/prefs.h"
#include "presentation/sound_manager.h"

using namespace hh;

namespace {

constexpr float DT = 1.0f / 60.0f;

class ManualMoverTest : public ::testing::Test {
 protected:
  ManualMoverTest() {
    engine::InstallPhysics(engine);
    input = &engine::InstallInput(engine);
    input->SetScreenSize(1000, 500);
    engine::GameObject& floor = engine.CreateGameObject("Floor");
    auto& box = floor.AddComponent<engine::BoxCollider>();
    box.SetSize({40, 1, 40});
    // The box is one unit thick, so a centre at -0.5 puts its top at y = 0.
    floor.transform().SetPosition({0, -0.5f, 0});
    engine::GameObject& body = engine.CreateGameObject("Player");
    body.transform().SetPosition({0, 1.2f, 0});
    capsule = &body.AddComponent<engine::CharacterController>();
    character = &body.AddComponent<Character>();
    character->characterController = capsule;
    engine.Step(DT);
  }
  // The active camera configuration is reached through a static accessor and outlives the fixture.
  // Scope left on would shrink the turning measured by a later test.
  ~ManualMoverTest() override { CameraConfig::Active().SetScope(false); }

  // Looks by `pixels` this frame.
  void Look(engine::Vector2 pixels) {
    input->controls().AddInjectedLook(pixels);
    engine.Step(DT);
  }
  void SettleOnTheFloor(ManualMover& mover) {
    // Move is what carries the body down, so it runs after every step. The loop gives up after 120
    // frames, two seconds at DT.
    for (int i = 0; i < 120 && !capsule->isGrounded(); ++i) {
      engine.Step(DT);
      mover.Move();
    }
    ASSERT_TRUE(capsule->isGrounded());
  }

  engine::Engine engine;
  engine::InputSystem* input = nullptr;
  engine::CharacterController* capsule = nullptr;
  Character* character = nullptr;
};

TEST_F(ManualMoverTest, HalfAScreenDragTurnsByFiftyTimesTheSensitivityWrapped) {
  ManualMover mover(*character);
  Look({500, 0});
  mover.Rotate();
  // 500 of 1000 pixels is half the width and counts as 50; times a sensitivity of 50 that is 2500
  // degrees, which wraps to 340.
  EXPECT_NEAR(mover.rotationX, std::fmod(50.0f * 50.0f, 360.0f), 1e-3f);

  CameraConfig::Active().SetScope(true);
  const float before = mover.rotationX;
  Look({500, 0});
  mover.Rotate();
  // Scope multiplies the turn by 0.4, so 1000 degrees are added: 340 + 1000 = 1340, which wraps to
  // 260.
  EXPECT_NEAR(mover.rotationX, std::fmod(before + 50.0f * 50.0f * 0.4f, 360.0f), 1e-3f);
}

TEST_F(ManualMoverTest, PitchStaysWithinItsLimits) {
  ManualMover mover(*character);
  Look({0, 10000});
  mover.Rotate();
  EXPECT_FLOAT_EQ(mover.rotationY, CameraConfig::Active().MaximumY());
  // Ten times the first drag, so it crosses the whole range from the upper limit and still
  // overshoots the lower one.
  Look({0, -100000});
  mover.Rotate();
  EXPECT_FLOAT_EQ(mover.rotationY, CameraConfig::Active().MinimumY());
}

TEST_F(ManualMoverTest, JumpWorksFromTheGroundOnly) {
  character->SetCanMove(true);
  ManualMover mover(*character);
  SettleOnTheFloor(mover);
  // Clears the speed left from landing, so that only the launch and one frame of gravity remain to
  // be measured.
  mover.jumpSpeed = 0;

  input->controls().PressInjected(engine::control::JUMP);
  engine.Step(DT);
  mover.Move();
  const float gravity = engine::Physics::gravity.y;
  const float launch = std::sqrt(mover.jumpHeight * -3.0f * gravity);
  // Gravity is negative, which makes the root's argument positive, and it already acts in the
  // launching frame, hence the extra gravity * DT.
  EXPECT_NEAR(mover.jumpSpeed, launch + gravity * DT, 1e-3f);

  // The key is let go so that the next press is a new one, made once the body has left the floor.
  input->controls().ReleaseInjected(engine::control::JUMP);
  for (int i = 0; i < 5; ++i) {
    engine.Step(DT);
    mover.Move();
  }
  ASSERT_FALSE(capsule->isGrounded());
  const float airborne = mover.jumpSpeed;
  input->controls().PressInjected(engine::control::JUMP);
  engine.Step(DT);
  mover.Move();
  EXPECT_NEAR(mover.jumpSpeed, airborne + gravity * DT, 1e-3f);  // no second launch in the air
}

// The footstep loop plays exactly while the player walks, whoever else started or stopped it.
TEST_F(ManualMoverTest, FootstepsPlayExactlyWhileWalking) {
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
  engine::RegisterContentTemplates(engine);
  engine::Prefs::OpenInMemory();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  character->SetCanMove(true);
  ManualMover mover(*character);
  auto step = [&](bool walking) {
    // An empty optional takes the injected move away again, which stands for a player who lets go
    // of the stick.
    input->controls().SetInjectedMove(walking ? std::optional<engine::Vector2>({0, 1}) : std::nullopt);
    engine.Step(DT);
    mover.Move();
    return sound->isPlayFootStep;
  };
  EXPECT_TRUE(step(true));
  sound->StopFootStep();  // a hold elsewhere stopped it: walking on brings it back
  EXPECT_TRUE(step(true));
  EXPECT_FALSE(step(false));
  sound->PlayFootStep();  // a loop left running while standing is stopped
  EXPECT_FALSE(step(false));
  engine::Prefs::Close();
}

}  // namespace
