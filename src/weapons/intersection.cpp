/*
 * Offers two flat geometry tests, a rectangle against a circle and a segment against a segment.
 */
#include "weapons/intersection.h"

#include <algorithm>

namespace hh {

bool Intersection::IsRectangleIntersectWithCircle(const IntersectionRect& r, const IntersectionCircle& c) {
  // The clamp gives the rectangle's point nearest the centre and needs left <= right and near <=
  // far. Touching is no hit: a gap of 1 with radius 1 fails.
  const float x = std::clamp(c.x, r.left, r.right);
  const float y = std::clamp(c.y, r.near, r.far);
  const float dx = c.x - x;
  const float dy = c.y - y;
  return dx * dx + dy * dy < c.radius * c.radius;
}

namespace {
// Rejects when the two segments' extents on one axis do not overlap. `a` is p2 - p1 and `b` is
// p3 - p4 on that axis.
bool ExtentsApart(float p1, float p2, float p3, float p4, float a, float b) {
  const float hi = a < 0 ? p1 : p2;
  const float lo = a < 0 ? p2 : p1;
  if (b > 0) return hi < p4 || p3 < lo;
  return hi < p3 || p4 < lo;
}
}  // namespace

bool Intersection::IsLineIntersection(const engine::Vector2& p1, const engine::Vector2& p2, const engine::Vector2& p3,
                                      const engine::Vector2& p4, engine::Vector2& intersection) {
  const engine::Vector2 a = p2 - p1;
  const engine::Vector2 b = p3 - p4;
  if (ExtentsApart(p1.x, p2.x, p3.x, p4.x, a.x, b.x)) return false;
  if (ExtentsApart(p1.y, p2.y, p3.y, p4.y, a.y, b.y)) return false;
  // Parallel segments give f == 0 and are refused, even when they overlap. Otherwise d / f and e /
  // f must lie in 0 to 1, checked without dividing. For (0,0)-(2,2) and (0,2)-(2,0), f is -8 and d
  // is -4, so the point is (1,1).
  const float f = a.y * b.x - a.x * b.y;
  const float d = (p1.x - p3.x) * b.y - (p1.y - p3.y) * b.x;
  const float e = a.x * (p1.y - p3.y) - a.y * (p1.x - p3.x);
  if (f > 0) {
    if (d < 0 || d > f || e < 0 || e > f) return false;
  } else if (f == 0 || d > 0 || d < f || e > 0 || e < f) {
    return false;
  }
  intersection = p1 + a * (d / f);
  return true;
}

}  // namespace hh
