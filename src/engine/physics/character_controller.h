#pragma once
// A capsule moved by the game rather than by forces: Move(delta) slides it along walls, climbs
// steps up to `stepOffset`, walks up slopes up to `slopeLimit` and reports what it touched. It is
// a collider like any other, so rays and overlaps find the character through it.

#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace engine {

class CharacterController final : public Collider {
 public:
  CharacterController() : Collider(ShapeKind::Capsule, true) {}

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset) { stepOffset_ = offset; }
  float slopeLimit() const { return slopeLimit_; }  // degrees
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  // The gap kept between the capsule and what it touches, so it never rests inside a surface.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width) { skinWidth_ = width; }
  float minMoveDistance() const { return minMoveDistance_; }
  void SetMinMoveDistance(float distance) { minMoveDistance_ = distance; }

  // Moves by `motion` (world units), stopped and deflected by solid colliders on layers the
  // controller's layer collides with. Returns CollisionFlags. Does nothing while disabled.
  int Move(const Vector3& motion);
  // Moves at `speed` (units per second, its vertical part ignored) for this frame, falling under
  // gravity; returns isGrounded.
  bool SimpleMove(const Vector3& speed);

  // Touched ground during the last Move.
  bool isGrounded() const { return (collisionFlags_ & CollisionFlags::Below) != 0; }
  int collisionFlags() const { return collisionFlags_; }
  // What the last Move achieved, per second of that frame.
  const Vector3& velocity() const { return velocity_; }

protected:
  void FillWorldShape(const Matrix4& frame, WorldShape& shape) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Vector3 center_{0};
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  int collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_{0};
  float fallSpeed_ = 0;  // SimpleMove's gravity
};

}  // namespace engine
