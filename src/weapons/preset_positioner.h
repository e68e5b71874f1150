#pragma once
// The hand and scope poses of a weapon model. When the model is enabled it takes its hand pose;
// aiming moves it under the main camera into the scope pose over 0.2 s while the view narrows
// from 60 to 25 degrees, and back out again.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace hh {

class PresetPositioner : public engine::Component {
 public:
  static constexpr float SCOPE_MOVE_TIME = 0.2f;
  static constexpr float NORMAL_FOV = 60;
  static constexpr float SCOPE_FOV = 25;

  engine::Vector3 presetPosition{0};
  engine::Quaternion presetRotation = engine::IdentityRotation();
  engine::Vector3 presetScale{1};
  engine::Vector3 scopePosition{0};
  engine::Quaternion scopeRotation = engine::IdentityRotation();
  bool canSet = false;
  bool isLocally = true;
  engine::Handle<engine::Transform> handParent;
  bool IsScope = false;

  void OnEnable() override;
  // Captures the model's current pose as its hand pose (an authoring aid).
  void SetPosition();
  // Puts the model into its hand pose at once and remembers its parent as the hand.
  void ApplyPreset();
  void MoveToScope();
  void MoveOutScope();
  // Back into the hand at once, out of scope mode.
  void Reset();

 private:
  engine::Routine MoveTo(engine::Transform* newParent, engine::Vector3 position, engine::Quaternion rotation,
                         float fromFov, float toFov, bool scope);
  void FinishMove(const engine::Vector3& position, const engine::Quaternion& rotation, float fov, bool scope);
  engine::RoutineId move_{};
};

}  // namespace hh
