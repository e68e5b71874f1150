#pragma once
// Colliders: the shapes the physics sees on game objects. One registry (the engine's
// PhysicsWorld) files every enabled collider of an active object for both the simulation and
// the scene queries, so a box placed in a level is at once an obstacle for bodies, a wall for
// rays and, when `walkable`, ground for the navigation mesh.
//
// A collider on an object with no Rigidbody in its parents is static level geometry. It may
// still be moved (doors swing, blockers slide); the physics notices through the transform's
// WorldVersion and follows.

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The Rigidbody this collider moves with (on its object or a parent), or null when static.
  // Looked up again only once the object trees have changed (the physics asks every step).
  Rigidbody* attachedRigidbody() const;
  bool IsStatic() const { return attachedRigidbody() == nullptr; }
  bool IsCharacterController() const { return isController_; }
  ShapeKind shapeKind() const { return kind_; }

  // The world-space axis-aligned box around the collider.
  Bounds bounds() const { return WorldShapeNow().WorldBounds(); }
  // The point of the collider nearest to `position`; `position` itself when it lies inside.
  Vector3 ClosestPoint(const Vector3& position) const { return WorldShapeNow().ClosestPoint(position); }
  // The shape where the collider stands now, from its transform and sizes.
  WorldShape WorldShapeNow() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(ShapeKind kind, bool isController = false) : kind_(kind), isController_(isController) {}
  // Fills the shape's sizes from the collider's own fields and the transform's scale.
  // `frame` maps the collider's local space to world space.
  virtual void FillWorldShape(const Matrix4& frame, WorldShape& shape) const = 0;
  // A centre, size or trigger flag changed: the physics refreshes this collider.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Simulation;
  friend class QueryScene;
  ShapeKind kind_;
  bool isController_;
  bool isTrigger_ = false;
  int slot_ = -1;  // the registry's entry while enabled
  mutable Handle<Rigidbody> attached_;
  mutable uint64_t attachedVersion_ = 0;  // the structure version attached_ was found at
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::Box) {}

  const Vector3& center() const { return center_; }
  const Vector3& size() const { return size_; }
  void SetCenter(const Vector3& center);
  void SetSize(const Vector3& size);
  // Agents walk on the top of a static walkable box (floors, ramps, stairs); every other static
  // solid box is an obstacle to the navigation mesh.
  bool walkable() const { return walkable_; }
  void SetWalkable(bool walkable) { walkable_ = walkable; }

  // Maps the unit cube [-0.5, 0.5]³ onto the box in world space.
  Matrix4 worldMatrix() const;
  // The box's corners in world space: bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
  std::array<Vector3, 8> WorldCorners() const;

 protected:
  void FillWorldShape(const Matrix4& frame, WorldShape& shape) const override;

 private:
  Vector3 center_{0};
  Vector3 size_{1};
  bool walkable_ = false;
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::Sphere) {}

  const Vector3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const Vector3& center);
  void SetRadius(float radius);

 protected:
  void FillWorldShape(const Matrix4& frame, WorldShape& shape) const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); `height` counts the caps.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ShapeKind::Capsule) {}

  const Vector3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetCenter(const Vector3& center);
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int axis);

 protected:
  void FillWorldShape(const Matrix4& frame, WorldShape& shape) const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// The capsule sizes in world space, shared by capsule colliders and character controllers.
void FillCapsuleShape(const Matrix4& frame, const Vector3& center, float radius, float height, int direction,
                      WorldShape& shape);

}  // namespace engine
