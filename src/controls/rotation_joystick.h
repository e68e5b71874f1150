#pragma once
// The look area of the match controls: a finger that lands on the right half of the screen (and
// not on a button) turns the view by how far it drags each frame, measured in percent of the
// screen's width and height so the feel is the same on every screen. The drag itself is tracked
// by the engine's input (one finger at a time; a second finger, or one on the left half, is
// ignored); this is the game's view of it.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace hh {

class RotationJoystick : public engine::Component {
 public:
  static RotationJoystick* Instance() { return instance_.Get(); }

  // This frame's drag in percent of the screen, recomputed on every call (x right, y up).
  static engine::Vector2 GetDelta();

  static inline engine::Vector2 delta{0};
  static inline bool isPointerDown = false;
  int fingerId = -1;

  void Awake() override { instance_ = this; }
  // A finger that was looking before the controls came up must land again.
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<RotationJoystick> instance_;
};

}  // namespace hh
