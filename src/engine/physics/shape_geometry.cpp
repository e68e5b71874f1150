/*
 * Answers geometric questions about boxes, spheres and capsules in world space: bounds, nearest
 * point, containment and ray entry. Each `WorldShape` method switches on `kind` and reads only the
 * fields of that kind, apart from `IsValid`, which checks every field for finiteness. Boxes are
 * handled by turning the point or ray into the box's own frame, capsules by reducing them to the
 * nearest point of their core segment. The formulas rely on unit axes and a unit ray direction,
 * which nothing here checks.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Compared with a direction component for boxes, but with a squared length for capsules.
constexpr float kParallel = 1e-12f;

Vector3 ClosestOnSegment(const Vector3& center, const Vector3& axis, float halfSegment, const Vector3& p) {
  // `axis` must be of unit length for the dot product to be a distance. With a half segment of 2,
  // a point 5 along the axis clamps to the end at 2.
  const float along = std::clamp(glm::dot(p - center, axis), -halfSegment, halfSegment);
  return center + axis * along;
}

// Entry of a ray into a sphere; the origin is known to lie outside.
bool EnterSphere(const Vector3& center, float radius, const Vector3& origin, const Vector3& direction,
                 float& distance) {
  const Vector3 oc = origin - center;
  const float b = glm::dot(oc, direction);
  const float c = glm::dot(oc, oc) - radius * radius;
  // The quadratic for a unit direction, so its leading coefficient is 1. From 5 units before the
  // centre of a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float t = -b - std::sqrt(disc);
  // The nearer root is negative when the sphere lies behind an origin outside it.
  if (t < 0) return false;
  distance = t;
  return true;
}

bool EnterBox(const WorldShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
              float& distance, Vector3& normal) {
  // The axes are orthonormal, so the transpose is the inverse rotation and the box becomes
  // axis-aligned.
  const Vector3 o = glm::transpose(s.axes) * (origin - s.center);
  const Vector3 d = glm::transpose(s.axes) * direction;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = 0;
  for (int i = 0; i < 3; ++i) {
    const float h = s.halfExtents[i];
    // A ray parallel to a pair of faces either misses the box or is not limited by that pair;
    // dividing by the tiny component is avoided.
    if (std::abs(d[i]) < kParallel) {
      if (std::abs(o[i]) > h) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h - o[i]) * inv, t2 = (h - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box only once it has entered all three slabs, so the latest entry
    // counts and its axis gives the face hit.
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
    }
    tFar = std::min(tFar, t2);
  }
  // A negative entry means the origin is inside or the box is behind. With half extent 1, starting
  // at -3 along +x, entry is 2 and exit 4.
  if (tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  normal = s.axes[nearAxis] * (d[nearAxis] > 0 ? -1.0f : 1.0f);
  return true;
}

bool EnterCapsule(const WorldShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
                  float& distance, Vector3& normal) {
  // The capsule is the union of a cylinder and two spheres; the ray enters the union where it
  // first enters any of them.
  float best = std::numeric_limits<float>::infinity();
  const Vector3 oc = origin - s.center;
  const Vector3 dPerp = direction - s.axis * glm::dot(direction, s.axis);
  const Vector3 oPerp = oc - s.axis * glm::dot(oc, s.axis);
  const float a = glm::dot(dPerp, dPerp);
  // A ray running along the axis can only enter through an end sphere, and `a` would be too small
  // to divide by.
  if (a > kParallel) {
    const float b = glm::dot(oPerp, dPerp);
    const float c = glm::dot(oPerp, oPerp) - s.radius * s.radius;
    const float disc = b * b - a * c;
    if (disc < 0) return false;  // misses the infinite cylinder, so the capsule too
    const float t = (-b - std::sqrt(disc)) / a;
    // The cylinder is infinite in this test, so a hit past the core segment is ignored and left to
    // the end spheres.
    if (t >= 0 && std::abs(glm::dot(oc + direction * t, s.axis)) <= s.halfSegment) best = t;
  }
  for (float side : {-1.0f, 1.0f}) {
    float t;
    if (EnterSphere(s.center + s.axis * (side * s.halfSegment), s.radius, origin, direction, t)) best = std::min(best, t);
  }
  if (best > maxDistance) return false;
  distance = best;
  const Vector3 hit = origin + direction * best;
  // Measuring from the nearest core point gives the right normal on the side and on the round ends
  // alike.
  normal = Normalized(hit - ClosestOnSegment(s.center, s.axis, s.halfSegment, hit));
  return true;
}
}  // namespace

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 d = glm::abs(other.center - center);
  const Vector3 e = extents + other.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds WorldShape::WorldBounds() const {
  switch (kind) {
    case ShapeKind::Box: {
      // Absolute axes add up each local extent's reach along a world axis: a unit half-extent cube
      // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
      const glm::mat3 a(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
      return {center, a * halfExtents};
    }
    case ShapeKind::Sphere:
      return {center, Vector3(radius)};
    case ShapeKind::Capsule:
      return {center, glm::abs(axis) * halfSegment + Vector3(radius)};
  }
  return {};
}

Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
  switch (kind) {
    case ShapeKind::Box: {
      const Vector3 local = glm::transpose(axes) * (p - center);
      // Clamping leaves a point inside unchanged, but the trip through both rotations can alter
      // its last bits.
      return center + axes * glm::clamp(local, -halfExtents, halfExtents);
    }
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
      const Vector3 core = kind == ShapeKind::Sphere ? center : ClosestOnSegment(center, axis, halfSegment, p);
      const Vector3 out = p - core;
      const float len = glm::length(out);
      // Returning early for points inside also keeps a zero `len` out of the division.
      return len <= radius ? p : core + out * (radius / len);
    }
  }
  return p;
}

float WorldShape::SqrDistanceTo(const Vector3& p) const { return SqrMagnitude(ClosestPoint(p) - p); }

bool WorldShape::Contains(const Vector3& p) const {
  switch (kind) {
    case ShapeKind::Box: {
      const Vector3 local = glm::abs(glm::transpose(axes) * (p - center));
      return local.x <= halfExtents.x && local.y <= halfExtents.y && local.z <= halfExtents.z;
    }
    case ShapeKind::Sphere:
      return SqrMagnitude(p - center) <= radius * radius;
    case ShapeKind::Capsule:
      return SqrMagnitude(p - ClosestOnSegment(center, axis, halfSegment, p)) <= radius * radius;
  }
  return false;
}

// `distance` and `normal` are written only on a hit.
bool WorldShape::RayEnter(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                          Vector3& normal) const {
  switch (kind) {
    case ShapeKind::Box:
      return EnterBox(*this, origin, direction, maxDistance, distance, normal);
    case ShapeKind::Sphere: {
      float t;
      // The strict comparison lets a ray that starts on the surface and heads inwards hit at
      // distance 0, although `Contains` counts the surface as inside.
      if (SqrMagnitude(origin - center) < radius * radius) return false;
      if (!EnterSphere(center, radius, origin, direction, t) || t > maxDistance) return false;
      distance = t;
      normal = Normalized(origin + direction * t - center);
      return true;
    }
    case ShapeKind::Capsule:
      // Without this test a ray starting inside near one end could report entering the sphere at
      // the other end.
      if (SqrMagnitude(origin - ClosestOnSegment(center, axis, halfSegment, origin)) < radius * radius) return false;
      return EnterCapsule(*this, origin, direction, maxDistance, distance, normal);
  }
  return false;
}

bool WorldShape::IsValid() const {
  const bool finite = IsFinite(center) && IsFinite(axes[0]) && IsFinite(axes[1]) && IsFinite(axes[2]) &&
                      IsFinite(axis) && std::isfinite(halfSegment) && std::isfinite(radius) &&
                      IsFinite(halfExtents);
  if (!finite) return false;
  switch (kind) {
    case ShapeKind::Box:
      return halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0;
    case ShapeKind::Sphere:
      return radius > 0;
    case ShapeKind::Capsule:
      // A zero half segment is allowed: the capsule is then a sphere.
      return radius > 0 && halfSegment >= 0;
  }
  return false;
}

}  // namespace engine
