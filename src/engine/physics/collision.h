#pragma once
// What the physics reports to components: a rigid-body contact (OnCollisionEnter) and what a
// character controller bumped during a Move (OnControllerColliderHit). The pointers in them are
// valid during the callback only.

#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class CharacterController;

struct Collision {
  Collider* collider = nullptr;  // the other object's collider
  Vector3 contactPoint{0};
  Vector3 normal{0};  // from the other collider towards the receiver
  Vector3 relativeVelocity{0};

  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

// Which sides of a character controller touched something during the last Move.
namespace CollisionFlags {
inline constexpr int None = 0;
inline constexpr int Sides = 1;
inline constexpr int Above = 2;
inline constexpr int Below = 4;
}  // namespace CollisionFlags

struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;  // what was bumped
  Vector3 point{0};
  Vector3 normal{0};
  Vector3 moveDirection{0};
  float moveLength = 0;

  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
