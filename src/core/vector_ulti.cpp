/*
 * Converts between ground-plane angles and directions, and replaces chosen components of a vector.
 */
#include "core/vector_ulti.h"

#include <cmath>

namespace hh {

engine::Vector3 VectorUlti::GetVectorFromAngle(float angle) {
  const float radians = angle * engine::kDeg2Rad;
  return {std::cos(radians), 0.0f, std::sin(radians)};
}

float VectorUlti::GetAngleFromVector(const engine::Vector3& dir) {
  const engine::Vector3 n = engine::Normalized(dir);
  float angle = std::atan2(n.z, n.x) * engine::kRad2Deg;
  // atan2 gives -180 to 180, so the lower half is shifted up: (0, 0, -1) yields -90 and returns
  // 270.
  if (angle < 0) angle += 360.0f;
  return angle;
}

// Works on a copy; an omitted component keeps its value, while an explicit 0 overwrites it.
engine::Vector3 VectorUlti::Set(engine::Vector3 vector3, std::optional<float> x, std::optional<float> y,
                                std::optional<float> z) {
  if (x) vector3.x = *x;
  if (y) vector3.y = *y;
  if (z) vector3.z = *z;
  return vector3;
}

engine::Vector2 VectorUlti::Set(engine::Vector2 vector2, std::optional<float> x, std::optional<float> y) {
  if (x) vector2.x = *x;
  if (y) vector2.y = *y;
  return vector2;
}

}  // namespace hh
