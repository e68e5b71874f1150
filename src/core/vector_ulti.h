#pragma once
// Vector helpers of the ground plane. Angles are in degrees, measured in the ground plane from
// +x towards +z.

#include <optional>

#include "engine/math/math.h"

namespace hh {

class VectorUlti {
 public:
  static engine::Vector3 GetVectorFromAngle(float angle);
  // The angle of `dir` in [0, 360).
  static float GetAngleFromVector(const engine::Vector3& dir);

  // `vector3` with each component that is given replaced.
  static engine::Vector3 Set(engine::Vector3 vector3, std::optional<float> x = {}, std::optional<float> y = {},
                             std::optional<float> z = {});
  static engine::Vector2 Set(engine::Vector2 vector2, std::optional<float> x = {}, std::optional<float> y = {});

  static engine::Vector3 Move(const engine::Vector3& vector3, const engine::Vector3& direction) {
    return vector3 + direction;
  }

  // (x, z) of a ground-plane point, and back: (x, 0, y).
  static engine::Vector2 ToVectorXZ(const engine::Vector3& vector3) { return {vector3.x, vector3.z}; }
  static engine::Vector3 ToVectorXZ(const engine::Vector2& vector2) { return {vector2.x, 0.0f, vector2.y}; }
};

}  // namespace hh
