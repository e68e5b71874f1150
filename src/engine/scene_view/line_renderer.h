#pragma once
// Lines in the world: a LineRenderer draws a polyline through its points (a bullet's tracer
// from the muzzle to the hit, fading out over `fadeTime`); a TrailRenderer leaves a fading
// ribbon behind its moving object (a thrown weapon, a projectile).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class LineRenderer final : public Component {
 public:
  static constexpr int MAX_POINTS = 16;

  float startWidth = 0.04f;
  float endWidth = 0.04f;
  Vector4 startColor{1, 0.9f, 0.5f, 1};
  Vector4 endColor{1, 0.9f, 0.5f, 1};
  bool useWorldSpace = true;  // else points are in the object's space
  float fadeTime = 0;         // seconds to fade out after Show; 0 keeps the line

  // A straight line from `a` to `b`, shown now (and fading, when fadeTime > 0).
  void Show(const Vector3& a, const Vector3& b);
  void SetPositions(const Vector3* points, int count);
  int positionCount() const { return count_; }
  Vector3 GetPosition(int index) const;  // in world space
  // Multiplies the colours' alpha; reaches 0 once the fade is over.
  float fade() const;
  bool visible() const { return count_ >= 2 && fade() > 0; }

  void OnEnable() override;
  void OnDisable() override;
  ~LineRenderer() override;

 private:
  std::array<Vector3, MAX_POINTS> points_{};
  int count_ = 0;
  float shownAt_ = 0;
};

class TrailRenderer final : public Component {
 public:
  static constexpr int MAX_POINTS = 32;

  float time = 0.3f;  // seconds a point stays
  float startWidth = 0.1f;
  float endWidth = 0;
  Vector4 startColor{1, 1, 1, 0.8f};
  Vector4 endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  void Clear() { count_ = 0; }
  // Points from the newest (the object) to the oldest, with their age in seconds.
  int pointCount() const { return count_; }
  Vector3 PointPosition(int newestFirst) const;
  float PointAge(int newestFirst) const;

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  ~TrailRenderer() override;

 private:
  struct Point {
    Vector3 position;
    float bornAt;
  };
  const Point& At(int newestFirst) const;
  std::array<Point, MAX_POINTS> ring_{};
  int head_ = 0;  // index of the newest point
  int count_ = 0;
};

}  // namespace engine
