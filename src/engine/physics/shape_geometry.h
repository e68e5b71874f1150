#pragma once
// Shapes in world space and the exact tests the scene queries run on them. Every collider
// reduces to one of three convex shapes (an oriented box, a sphere, a capsule), so a ray that
// starts outside a shape meets it first where it enters, and a ray that starts inside never
// enters it: that is why a ray starting inside a collider does not hit that collider.

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};  // half the size

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& other) const;
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center{0};
  glm::mat3 axes{1.0f};    // box: world directions of its local x, y, z (unit columns)
  Vector3 halfExtents{0};  // box
  Vector3 axis{0, 1, 0};   // capsule: unit direction of its core segment
  float halfSegment = 0;   // capsule: half the core segment's length
  float radius = 0;        // sphere, capsule

  Bounds WorldBounds() const;
  bool Contains(const Vector3& p) const;
  // The point of the shape nearest to `p`; `p` itself when it lies inside.
  Vector3 ClosestPoint(const Vector3& p) const;
  float SqrDistanceTo(const Vector3& p) const;
  // Where a ray from `origin` along the unit `direction` enters the shape within `maxDistance`:
  // distance and outward normal. False when it misses or when `origin` lies inside.
  bool RayEnter(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                Vector3& normal) const;
  // Sizes positive and everything finite; nothing else is handed to a physics library.
  bool IsValid() const;
};

}  // namespace engine
