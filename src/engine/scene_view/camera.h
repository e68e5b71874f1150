#pragma once
// A view into the scene. Cameras draw in order of `depth`; a camera with clear flags Depth
// keeps the picture of the cameras before it and only clears depth, which is how the
// first-person weapon layer is drawn over the world by a second camera.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

struct ViewRay {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
};

class Camera final : public Component {
 public:
  static constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000;
  uint32_t cullingMask = EVERYTHING;
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Vector4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // The drawable's size in pixels; the window layer keeps it current (1280x720 when headless).
  int pixelWidth = 1280;
  int pixelHeight = 720;

  // The enabled camera tagged "MainCamera" of the current engine, else the first enabled one.
  static Camera* main();

  float aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;
  // Viewport coordinates: (0,0) bottom left, (1,1) top right, z = distance in front of the camera.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // Screen coordinates in pixels, bottom left origin, z as above.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  ViewRay ViewportPointToRay(const Vector3& viewport) const;
  ViewRay ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};

}  // namespace engine
