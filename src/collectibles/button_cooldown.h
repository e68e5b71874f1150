#pragma once
// A control button that rests for a while after use: from the next frame it takes no presses
// (the control canvas skips a disabled button, whatever key or finger presses it) and a dark pie
// over it shrinks as the rest runs out. Disabling the cool-down ends it at once.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class ControlButton;
class Image;
}  // namespace engine::ui

namespace hh {

class ButtonCooldown : public engine::Component {
 public:
  float duration = 2;
  engine::Handle<engine::ui::ControlButton> button;
  engine::Handle<engine::ui::Image> shade;  // optional: filled by the share of the rest left

  void StartCooldown();
  bool IsCoolingDown() const { return !rest_.IsNull(); }

  void OnDisable() override;

 private:
  engine::Routine Rest();
  void SetButtonEnabled(bool enabled) const;
  void SetShade(float share) const;

  engine::RoutineId rest_;
};

}  // namespace hh
