/*
 * Turns box, sphere and capsule colliders into world-space shapes and keeps the physics world
 * informed of them. Setters store a local value and call ShapeChanged, which notifies the world;
 * enabling and disabling add and remove the collider. The world shape is not stored here:
 * WorldShapeNow derives it from the current transform through each type's FillWorldShape. Readers
 * registered at start-up build the same colliders from JSON fields.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Splits a local-to-world matrix into unit axes and the scale along each.
void SplitFrame(const Matrix4& frame, glm::mat3& axes, Vector3& scale) {
  for (int i = 0; i < 3; ++i) {
    const Vector3 column(frame[i]);
    // A length is never negative, so mirroring shows up in the axes and not in the scale.
    scale[i] = glm::length(column);
    // An axis scaled to zero becomes a zero vector, which avoids a division by zero.
    axes[i] = scale[i] > 0 ? column / scale[i] : Vector3(0);
  }
}

float LargestOtherScale(const Vector3& scale, int axis) {
  float largest = 0;
  for (int i = 0; i < 3; ++i) {
    // With scale (2, 1, 3) and axis 1 the result is 3: the capsule's own axis does not count
    // towards its radius.
    if (i != axis) largest = std::max(largest, std::abs(scale[i]));
  }
  return largest;
}

void ReadColliderFields(Collider& collider, GameObject& object, const Json& fields, LoadContext& context) {
  collider.SetIsTrigger(context.Bool(object, fields, "isTrigger", false));
  if (!context.Bool(object, fields, "enabled", true)) collider.SetEnabled(false);
}

const ComponentReaderRegistration kBoxReader("BoxCollider", [](GameObject& o, const Json& f, LoadContext& ctx) {
  auto& box = o.AddComponent<BoxCollider>();
  box.SetCenter(ctx.Vec3(o, f, "center", Vector3(0)));
  box.SetSize(ctx.Vec3(o, f, "size", Vector3(1)));
  box.SetWalkable(ctx.Bool(o, f, "walkable", false));
  ReadColliderFields(box, o, f, ctx);
});

const ComponentReaderRegistration kSphereReader("SphereCollider", [](GameObject& o, const Json& f, LoadContext& ctx) {
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.SetCenter(ctx.Vec3(o, f, "center", Vector3(0)));
  sphere.SetRadius(ctx.Float(o, f, "radius", 0.5f));
  ReadColliderFields(sphere, o, f, ctx);
});

const ComponentReaderRegistration kCapsuleReader("CapsuleCollider", [](GameObject& o, const Json& f, LoadContext& ctx) {
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.SetCenter(ctx.Vec3(o, f, "center", Vector3(0)));
  capsule.SetRadius(ctx.Float(o, f, "radius", 0.5f));
  capsule.SetHeight(ctx.Float(o, f, "height", 2.0f));
  const int direction = ctx.Int(o, f, "direction", 1);
  // SetDirection clamps the value as well, so a 5 would be stored as 2.
  if (direction < 0 || direction > 2) ctx.Error(o, "direction", "expected 0, 1 or 2");
  capsule.SetDirection(direction);
  ReadColliderFields(capsule, o, f, ctx);
});
}  // namespace

void FillCapsuleShape(const Matrix4& frame, const Vector3& center, float radius, float height, int direction,
                      WorldShape& shape) {
  Vector3 scale;
  glm::mat3 axes;
  SplitFrame(frame, axes, scale);
  // Keeps the index into the axes and scale within bounds whatever the caller passes.
  const int axis = std::clamp(direction, 0, 2);
  shape.kind = ShapeKind::Capsule;
  // The w of 1 makes the centre a point, so the frame's translation applies to it.
  shape.center = Vector3(frame * Vector4(center, 1));
  shape.axes = axes;
  shape.axis = axes[axis];
  // The round cross-section takes the larger of the two sideways scales: radius 0.5 under scale
  // (2, 1, 1) becomes 1.
  shape.radius = radius * LargestOtherScale(scale, axis);
  // A capsule shorter than its two caps is a sphere; a zero, negative or NaN height stays
  // negative or NaN here, so the shape is rejected as degenerate.
  const float half = 0.5f * height * std::abs(scale[axis]);
  shape.halfSegment = half - shape.radius;
  // Height 2 with radius 0.5 at unit scale gives half 1 and halfSegment 0.5. Height 0.6 gives 0.3
  // - 0.5, raised to 0. Height 0 fails the first test and keeps -0.5.
  if (half > 0 && shape.halfSegment < 0) shape.halfSegment = 0;
}

// --- Collider ----------------------------------------------------------------------------------

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The lookup is repeated only when the structure version has moved on since the last one. A
  // result of no body is cached the same way, and the handle is resolved on each call.
  if (attachedVersion_ != GameObject::StructureVersion()) {
    attached_ = gameObject().GetComponentInParent<Rigidbody>();
    attachedVersion_ = GameObject::StructureVersion();
  }
  return attached_.Get();
}

WorldShape Collider::WorldShapeNow() const {
  WorldShape shape;
  FillWorldShape(transform().localToWorldMatrix(), shape);
  return shape;
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject().engine()).AddCollider(*this); }

void Collider::OnDisable() {
  // Uses Find and tolerates null, so disabling does nothing when the engine has no physics world.
  if (PhysicsWorld* world = PhysicsWorld::Find(gameObject().engine())) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  // With a negative slot_ there is nothing to update, so setters can be called in that state
  // without looking up the world.
  if (slot_ < 0) return;
  if (PhysicsWorld* world = PhysicsWorld::Find(gameObject().engine())) world->ColliderChanged(*this);
}

// --- BoxCollider -------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

Matrix4 BoxCollider::worldMatrix() const {
  // Maps a unit cube centred on the origin onto the box. The size is applied first and the centre
  // second, so the size does not scale the centre's offset.
  return glm::scale(glm::translate(transform().localToWorldMatrix(), center_), size_);
}

std::array<Vector3, 8> BoxCollider::WorldCorners() const {
  const Matrix4 m = worldMatrix();
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 (binary 101) is (0.5, -0.5,
    // 0.5). Callers can rely on this order.
    const Vector4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
    corners[static_cast<size_t>(i)] = Vector3(m * local);
  }
  return corners;
}

void BoxCollider::FillWorldShape(const Matrix4& frame, WorldShape& shape) const {
  Vector3 scale;
  SplitFrame(frame, shape.axes, scale);
  shape.kind = ShapeKind::Box;
  shape.center = Vector3(frame * Vector4(center_, 1));
  // Works per axis: size (2, 4, 1) under scale (1, 0.5, 3) gives (1, 1, 1.5). A negative size
  // stays negative here.
  shape.halfExtents = 0.5f * size_ * scale;
}

// --- SphereCollider ----------------------------------------------------------------------------

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::FillWorldShape(const Matrix4& frame, WorldShape& shape) const {
  Vector3 scale;
  SplitFrame(frame, shape.axes, scale);
  shape.kind = ShapeKind::Sphere;
  shape.center = Vector3(frame * Vector4(center_, 1));
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 3) becomes
  // 1.5 and encloses the stretched form.
  shape.radius = radius_ * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

// --- CapsuleCollider ---------------------------------------------------------------------------

void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamped on storing, so direction_ holds a valid axis: 0 for x, 1 for y, 2 for z.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::FillWorldShape(const Matrix4& frame, WorldShape& shape) const {
  FillCapsuleShape(frame, center_, radius_, height_, direction_, shape);
}

}  // namespace engine
