#pragma once
// One control step of the player's character: turn the character and its camera rig from the
// look input, move the capsule from the move input and gravity, and jump.

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

namespace hh {

class Character;

class ManualMover {
 public:
  explicit ManualMover(Character& character);

  virtual ~ManualMover() = default;
  virtual void Move();
  engine::Vector3 GetNextPosition();
  void Rotate();

  float jumpSpeed = 0;
  float jumpHeight = 3;
  float rotationY = 0;  // pitch
  float rotationX = 0;  // yaw

 private:
  void SetMovingState(bool moving);

  engine::Handle<Character> character_;
  engine::Handle<engine::Transform> transform_;
  engine::Handle<engine::Transform> cameraTransform_;
  engine::Handle<engine::CharacterController> characterController_;
  engine::Vector3 previousPosition_{0};
  bool footstepPlaying_ = false;
};

}  // namespace hh
