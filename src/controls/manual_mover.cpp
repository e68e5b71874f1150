#include "controls/manual_mover.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "controls/camera_config.h"
#include "controls/input_manager.h"
#include "controls/perspective_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "presentation/sound_manager.h"

namespace hh {

namespace {
constexpr float OBSTACLE_RADIUS = 1;
}  // namespace

ManualMover::ManualMover(Character& character) : MoveBehaviour(character), transform_(&character.transform()) {
  if (PerspectiveCamera* rig = character.perspectiveCamera.Get()) cameraTransform_ = &rig->GetCameraTransform();
  if (engine::Transform* rig = cameraTransform_.Get()) rotationY = -engine::DeltaAngle(0, rig->localEulerAngles().x);
  rotationX = character.transform().localEulerAngles().y;
  // Computer characters' agents route around the player.
  engine::GameObject& object = character.gameObject();
  if (!object.GetComponent<engine::NavMeshObstacle>()) {
    auto& obstacle = object.AddComponent<engine::NavMeshObstacle>();
    obstacle.shape = engine::NavMeshObstacleShape::Capsule;
    obstacle.radius = OBSTACLE_RADIUS;
  }
}

void ManualMover::Rotate() {
  const CameraConfig& config = CameraConfig::Active();
  const engine::Vector2 look = InputManager::GetLookInput();
  rotationX = std::fmod(rotationX + look.x * config.SensitivityX(), 360.0f);
  rotationY = std::clamp(rotationY + look.y * config.SensitivityY(), config.MinimumY(), config.MaximumY());
  const float t = TURN_RATE * engine::Time::deltaTime();
  if (engine::Transform* body = transform_.Get()) {
    body->SetLocalRotation(engine::Slerp(body->localRotation(), engine::Euler(0, rotationX, 0), t));
  }
  if (engine::Transform* rig = cameraTransform_.Get()) {
    rig->SetLocalRotation(engine::Slerp(rig->localRotation(), engine::Euler(-rotationY, 0, 0), t));
  }
}

engine::Vector3 ManualMover::GetNextPosition() {
  Character* c = character_.Get();
  engine::Transform* body = transform_.Get();
  if (!c || !body) return engine::Vector3(0);
  const engine::Vector2 input = InputManager::GetMoveInput();
  const engine::Vector3 direction = engine::Normalized(input.y * body->forward() + input.x * body->right());
  FollowTheWalkWithFootsteps((input.x != 0 || input.y != 0) && c->CanMove());
  return direction * c->Speed();
}

// Asked every step rather than remembered: whoever else stopped the loop (a death, the end of
// the match, a hold) cannot leave it silent while the player walks on, nor running while the
// player stands.
void ManualMover::FollowTheWalkWithFootsteps(bool walking) const {
  SoundManager* sound = SoundManager::Instance();
  Character* c = character_.Get();
  if (!sound || !c) return;
  if (walking) {
    sound->PlayFootStep(c->stepSound);
  } else if (sound->isPlayFootStep) {
    sound->StopFootStep();
  }
}

void ManualMover::Move() {
  Rotate();
  MoveBehaviour::Move();
  const engine::Vector3 velocity = GetNextPosition();
  SetMovingState(engine::SqrMagnitude(velocity) > 0);
  engine::CharacterController* capsule = characterController.Get();
  if (!capsule) return;
  const float gravity = engine::Physics::gravity.y;
  Fall(gravity);
  capsule->Move(engine::Time::deltaTime() * (velocity + engine::kUp * jumpSpeed));
}

// The vertical speed: landing ends a fall, a press on the ground adds the launch (the factor is
// -3, a higher jump than the ballistic -2), and gravity pulls every step.
void ManualMover::Fall(float gravity) {
  engine::CharacterController* capsule = characterController.Get();
  if (jumpSpeed < 0 && capsule->isGrounded()) jumpSpeed = 0;
  if (InputManager::GetJumpInputDown() && capsule->isGrounded()) jumpSpeed += std::sqrt(jumpHeight * -3.0f * gravity);
  jumpSpeed += gravity * engine::Time::deltaTime();
}

}  // namespace hh
