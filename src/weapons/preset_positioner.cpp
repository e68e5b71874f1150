/*
 * Moves a weapon model between its hand parent and the main camera, blending its pose and the
 * field of view together. ApplyPreset records the current parent as the hand, and MoveOutScope and
 * Reset later return the model there. The two animated moves share one coroutine id, so starting
 * either one, or resetting, stops the move in flight. Animated and instant paths both end in
 * FinishMove, which sets the exact pose and passes the scope state to CameraConfig.
 */
#include "weapons/preset_positioner.h"

#include "controls/camera_config.h"
#include "game/camera_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene_view/camera.h"

namespace hh {

namespace {
// Both cameras: the weapon in hand zooms with the world.
void SetMainFov(float fov) {
  // The controller takes precedence; the camera's own field is written only when there is no
  // controller.
  if (CameraController* controller = CameraController::Instance()) {
    controller->SetFieldOfView(fov);
  } else if (engine::Camera* camera = engine::Camera::main()) {
    camera->fieldOfView = fov;
  }
}
}  // namespace

void PresetPositioner::OnEnable() {
  if (canSet) ApplyPreset();
}

void PresetPositioner::SetPosition() {
  engine::Transform& t = transform();
  presetPosition = isLocally ? t.localPosition() : t.position();
  presetRotation = isLocally ? t.localRotation() : t.rotation();
  presetScale = t.localScale();
}

void PresetPositioner::ApplyPreset() {
  engine::Transform& t = transform();
  if (isLocally) {
    t.SetLocalPosition(presetPosition);
    t.SetLocalRotation(presetRotation);
  } else {
    t.SetPositionAndRotation(presetPosition, presetRotation);
  }
  t.SetLocalScale(presetScale);
  handParent = t.parent();
}

void PresetPositioner::MoveToScope() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Two running moves would both write the pose and the view each frame, so the old one stops
  // first.
  StopCoroutine(move_);
  move_ = StartCoroutine(MoveTo(&camera->transform(), scopePosition, scopeRotation, NORMAL_FOV, SCOPE_FOV, true));
}

void PresetPositioner::MoveOutScope() {
  StopCoroutine(move_);
  move_ = StartCoroutine(MoveTo(handParent.Get(), presetPosition, presetRotation, SCOPE_FOV, NORMAL_FOV, false));
}

void PresetPositioner::Reset() {
  StopCoroutine(move_);
  // The parent changes first because FinishMove writes local coordinates.
  transform().SetParent(handParent.Get(), true);
  FinishMove(presetPosition, presetRotation, NORMAL_FOV, false);
}

engine::Routine PresetPositioner::MoveTo(engine::Transform* newParent, engine::Vector3 position,
                                         engine::Quaternion rotation, float fromFov, float toFov, bool scope) {
  engine::Transform& t = transform();
  t.SetParent(newParent, true);
  // Read after the parent change: the blend writes local poses, so both its ends must be in the
  // new parent's space.
  const engine::Vector3 startPosition = t.localPosition();
  const engine::Quaternion startRotation = t.localRotation();
  float elapsed = 0;
  while (elapsed < SCOPE_MOVE_TIME) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    // The last frame usually overshoots: 0.22 s elapsed gives 1.1, which is clamped to 1.
    const float k = engine::Clamp01(elapsed / SCOPE_MOVE_TIME);
    t.SetLocalPosition(engine::Lerp(startPosition, position, k));
    t.SetLocalRotation(engine::Slerp(startRotation, rotation, k));
    SetMainFov(engine::Lerp(fromFov, toFov, k));
  }
  FinishMove(position, rotation, toFov, scope);
}

void PresetPositioner::FinishMove(const engine::Vector3& position, const engine::Quaternion& rotation, float fov,
                                  bool scope) {
  transform().SetLocalPosition(position);
  transform().SetLocalRotation(rotation);
  SetMainFov(fov);
  // Changes only once a move completes, so a move stopped halfway leaves the previous value.
  IsScope = scope;
  CameraConfig::Active().SetScope(scope);
}

}  // namespace hh
