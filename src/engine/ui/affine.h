/*
 * Builds 2-D transforms and uses them to move points and bound rectangles. Points are multiplied
 * from the right, so in a product A * B the transform B acts first.
 */
#pragma once
// 2-D affine transforms for UI geometry (a 3x3 matrix acting on (x, y, 1)).

#include <glm/mat3x3.hpp>

#include <algorithm>
#include <limits>

#include "engine/math/math.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

using Affine = glm::mat3;

inline Affine AffineTranslate(Vector2 t) {
  Affine m(1.0f);
  m[2] = glm::vec3(t, 1);
  return m;
}

// The columns are where the x and y axes land, so scaling happens before the counter-clockwise
// turn: 90 degrees with scale (2, 1) takes (1, 0) to (0, 2).
inline Affine AffineRotateScale(float degrees, Vector2 scale) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  Affine m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  return m;
}

inline Vector2 Apply(const Affine& m, Vector2 p) { return Vector2(m * glm::vec3(p, 1)); }

// The axis-aligned box around `r` after `m`.
inline UiRect BoundsOf(const Affine& m, const UiRect& r) {
  // Inverted extremes let the first corner set both ends. All four corners are needed, since after
  // a rotation any of them can be outermost.
  Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (Vector2 corner : {Vector2(r.x, r.y), Vector2(r.xMax(), r.y), Vector2(r.x, r.yMax()), Vector2(r.xMax(), r.yMax())}) {
    const Vector2 p = Apply(m, corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

inline UiRect Intersect(const UiRect& a, const UiRect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float xMax = std::min(a.xMax(), b.xMax()), yMax = std::min(a.yMax(), b.yMax());
  // Rectangles that don't meet give a zero size, not a negative one: x ranges 0..10 and 20..30
  // give x = 20, width 0.
  return {x, y, std::max(0.0f, xMax - x), std::max(0.0f, yMax - y)};
}

}  // namespace engine::ui
