#include "controls/manual_mover.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "controls/camera_config.h"
#include "controls/input_manager.h"
#include "controls/perspective_camera.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "presentation/sound_manager.h"

namespace hh {

ManualMover::ManualMover(Character& character)
    : character_(&character),
      transform_(&character.transform()),
      characterController_(character.characterController) {
  if (PerspectiveCamera* rig = character.perspectiveCamera.Get()) cameraTransform_ = &rig->transform();
  if (engine::Transform* rig = cameraTransform_.Get()) rotationY = -engine::DeltaAngle(0, rig->localEulerAngles().x);
  rotationX = character.transform().localEulerAngles().y;
  // Computer characters' agents route around the player.
  engine::GameObject& object = character.gameObject();
  if (!object.GetComponent<engine::NavMeshObstacle>()) {
    auto& obstacle = object.AddComponent<engine::NavMeshObstacle>();
    obstacle.shape = engine::NavMeshObstacleShape::Capsule;
    obstacle.radius = 1.0f;
  }
}

void ManualMover::Rotate() {
  const CameraConfig& config = CameraConfig::Active();
  const engine::Vector2 look = InputManager::GetLookInput();
  rotationX = std::fmod(rotationX + look.x * config.SensitivityX(), 360.0f);
  rotationY = std::clamp(rotationY + look.y * config.SensitivityY(), config.MinimumY(), config.MaximumY());
  const float t = 20.0f * engine::Time::deltaTime();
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
  const bool stepping = (input.x != 0 || input.y != 0) && c->CanMove();
  if (SoundManager* sound = SoundManager::Instance()) {
    if (stepping && !footstepPlaying_) sound->PlayFootStep(c->stepSound);
    if (!stepping && footstepPlaying_) sound->StopFootStep();
  }
  footstepPlaying_ = stepping;
  return direction * c->Speed();
}

void ManualMover::SetMovingState(bool moving) {
  Character* c = character_.Get();
  if (!c) return;
  if (engine::Animator* animator = c->aliveAnimator.Get()) animator->SetBool("Run", moving && c->Speed() > 0);
}

void ManualMover::Move() {
  Rotate();
  if (engine::Transform* body = transform_.Get()) previousPosition_ = body->position();
  const engine::Vector3 velocity = GetNextPosition();
  SetMovingState(engine::SqrMagnitude(velocity) > 0);
  engine::CharacterController* capsule = characterController_.Get();
  if (!capsule) return;
  const float gravity = engine::Physics::gravity.y;
  if (jumpSpeed < 0 && capsule->isGrounded()) jumpSpeed = 0;
  if (InputManager::GetJumpInputDown() && capsule->isGrounded()) jumpSpeed += std::sqrt(jumpHeight * -3.0f * gravity);
  const float dt = engine::Time::deltaTime();
  jumpSpeed += gravity * dt;
  capsule->Move(dt * (velocity + engine::kUp * jumpSpeed));
}

}  // namespace hh
