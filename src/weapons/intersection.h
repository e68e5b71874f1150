#pragma once
// Two small 2D tests: a circle against an axis-aligned rectangle (weapon reach) and a segment
// against a segment (the off-screen tracker's screen edge).

#include "engine/math/math.h"

namespace hh {

struct IntersectionRect {
  float left, far, right, near;  // x of the left edge, y of the far edge, x of the right, y of the near
};

struct IntersectionCircle {
  float x, y, radius;
};

class Intersection {
 public:
  // True when the circle overlaps the rectangle; a circle that only touches its edge does not.
  static bool IsRectangleIntersectWithCircle(const IntersectionRect& rectangle, const IntersectionCircle& circle);
  // True, with the crossing point, when segment p1-p2 crosses segment p3-p4. Parallel and
  // collinear segments never cross; segments that meet at an endpoint do.
  static bool IsLineIntersection(const engine::Vector2& p1, const engine::Vector2& p2, const engine::Vector2& p3,
                                 const engine::Vector2& p4, engine::Vector2& intersection);
};

}  // namespace hh
