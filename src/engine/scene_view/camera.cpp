/*
 * Loads cameras from scene data, picks the main one and converts points between world, viewport
 * and screen. The conversions share one chain: worldToCameraMatrix brings a world point into view
 * space, projectionMatrix takes it to clip space, and the ray methods run the inverse of that
 * product. The screen versions add only the step between pixels and the 0 to 1 viewport. Enabled
 * cameras sit in the shared ActiveSet, which main() searches.
 */
#include "engine/scene_view/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
const char* const CLEAR_FLAG_NAMES[] = {"Skybox", "SolidColor", "Depth", "Nothing"};

ComponentReaderRegistration cameraReader("Camera", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  Camera& c = object.AddComponent<Camera>();
  c.fieldOfView = ctx.Float(object, fields, "fieldOfView", c.fieldOfView);
  c.nearClipPlane = ctx.Float(object, fields, "near", c.nearClipPlane);
  c.farClipPlane = ctx.Float(object, fields, "far", c.farClipPlane);
  c.cullingMask = ReadLayerMask(ctx, object, fields, "cullingMask", c.cullingMask);
  c.depth = ctx.Float(object, fields, "depth", c.depth);
  c.clearFlags = static_cast<CameraClearFlags>(
      ReadEnum(ctx, object, fields, "clearFlags", CLEAR_FLAG_NAMES, static_cast<int>(c.clearFlags)));
  c.backgroundColor = ReadColor(ctx, object, fields, "backgroundColor", c.backgroundColor);
  c.SetEnabled(ctx.Bool(object, fields, "enabled", true));
  // The clip planes are checked together once both are read, because either field, or a default
  // left in place, can break the order.
  if (c.nearClipPlane <= 0 || c.farClipPlane <= c.nearClipPlane) {
    ctx.Error(object, "near", "needs 0 < near < far");
  }
});
}  // namespace

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  const Engine& engine = Engine::Current();
  if (Camera* tagged = ActiveSet<Camera>::First(engine, [](Camera& c) { return c.gameObject().CompareTag("MainCamera"); })) {
    return tagged;
  }
  // First means earliest in the current enable order: a camera switched off and on again goes to
  // the back of the list.
  return ActiveSet<Camera>::First(engine, [](Camera&) { return true; });
}

void Camera::OnEnable() { ActiveSet<Camera>::Add(this); }
void Camera::OnDisable() { ActiveSet<Camera>::Remove(this); }
Camera::~Camera() { ActiveSet<Camera>::Remove(this); }

Matrix4 Camera::worldToCameraMatrix() const {
  // The world is left-handed (+x right, +y up, +z forward) and so is the camera's own frame;
  // the view space of the projection looks down -z. Undo the camera's pose, then flip z.
  const Transform& t = transform();
  // Only position and rotation enter the pose, so scaling the camera's object does not stretch the
  // view.
  const Matrix4 pose = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 clip = projectionMatrix() * worldToCameraMatrix() * Vector4(world, 1);
  const float distance = glm::dot(world - transform().position(), transform().forward());
  // A point in the camera's own plane has w near 0 and no place on the screen; the centre is
  // returned to avoid dividing by it. Behind the camera w is negative and x and y come out
  // mirrored, so check that z is positive before using them.
  if (std::abs(clip.w) < kEpsilon) return Vector3(0.5f, 0.5f, distance);
  const Vector3 ndc = Vector3(clip) / clip.w;
  return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return Vector3(v.x * pixelWidth, v.y * pixelHeight, v.z);
}

// The ray starts on the near plane, not at the camera's position, and viewport.z is ignored. A
// viewport x of 0.75 becomes 0.5 in the -1 to 1 range.
ViewRay Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Matrix4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  const Vector2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
  const Vector4 nearPoint = inverse * Vector4(ndc, -1, 1);
  const Vector4 farPoint = inverse * Vector4(ndc, 1, 1);
  const Vector3 a = Vector3(nearPoint) / nearPoint.w;
  const Vector3 b = Vector3(farPoint) / farPoint.w;
  return ViewRay{a, Normalized(b - a)};
}

ViewRay Camera::ScreenPointToRay(const Vector3& screen) const {
  // The lower limit of 1 avoids a division by zero when the drawable has no size. At 1280 pixels
  // wide, x = 640 gives 0.5.
  return ViewportPointToRay(Vector3(screen.x / std::max(pixelWidth, 1), screen.y / std::max(pixelHeight, 1), 0));
}

}  // namespace engine
