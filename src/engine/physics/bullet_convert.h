#pragma once
// Conversions between our math types and Bullet's, for the physics' own sources only (this
// header includes Bullet).

#include <btBulletDynamicsCommon.h>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// The pose Bullet gives a shape: boxes turn with their axes (a mirrored frame is turned back
// into a rotation: a box is its own mirror image), capsules stand along Bullet's y axis.
inline btTransform PoseOf(const WorldShape& s) {
  glm::mat3 basis = s.axes;
  if (s.kind == ShapeKind::Capsule) {
    const Vector3 y = s.axis;
    const Vector3 helper = std::abs(y.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
    const Vector3 z = glm::normalize(glm::cross(helper, y));
    basis = glm::mat3(glm::cross(y, z), y, z);
  } else if (s.kind == ShapeKind::Sphere) {
    basis = glm::mat3(1.0f);
  } else if (glm::determinant(basis) < 0) {
    basis[2] = -basis[2];
  }
  const btMatrix3x3 m(basis[0].x, basis[1].x, basis[2].x, basis[0].y, basis[1].y, basis[2].y, basis[0].z, basis[1].z,
                      basis[2].z);
  return btTransform(m, ToBt(s.center));
}

inline btTransform PoseOfTransform(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

inline btTransform PoseOfBody(const Rigidbody& body) { return PoseOfTransform(body.transform()); }

}  // namespace engine
