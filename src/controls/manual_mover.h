#pragma once
// One control step of the player's character: turn the character and its camera rig from the
// look input, move the capsule from the move input and gravity, and jump. The footstep loop
// follows the walk: it plays exactly while the stick is pushed and the character may move.

#include "controls/move_behaviour.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}  // namespace engine

namespace hh {

class Character;

class ManualMover : public MoveBehaviour {
 public:
  static constexpr float DEFAULT_JUMP_HEIGHT = 3;
  static constexpr float TURN_RATE = 20;  // the slerp factor per second towards the look

  explicit ManualMover(Character& character);

  void Move() override;
  // Horizontal velocity from the move input; starts or stops the footstep loop.
  engine::Vector3 GetNextPosition();
  void Rotate();

  float jumpSpeed = 0;
  float jumpHeight = DEFAULT_JUMP_HEIGHT;
  float rotationY = 0;  // pitch
  float rotationX = 0;  // yaw

 private:
  void Fall(float gravity);
  void FollowTheWalkWithFootsteps(bool walking) const;

  engine::Handle<engine::Transform> transform_;
  engine::Handle<engine::Transform> cameraTransform_;
};

}  // namespace hh
