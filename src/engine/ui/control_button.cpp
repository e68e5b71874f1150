/*
 * Merges several fingers into one held control: the first one down presses it and the last one up
 * releases it, under the name that was pressed.
 */
#include "engine/ui/control_button.h"

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"

namespace engine::ui {

void ControlButton::OnPointerDown(const PointerEvent&) {
  // The finger is counted even when no control is named, so downs and ups stay balanced.
  if (fingers_++ > 0 || control.empty()) return;
  heldControl_ = control;
  InstallInput(gameObject().engine()).controls().PressOnScreen(heldControl_);
}

void ControlButton::OnPointerUp(const PointerEvent&) {
  if (fingers_ == 0 || --fingers_ > 0 || heldControl_.empty()) return;
  InstallInput(gameObject().engine()).controls().ReleaseOnScreen(heldControl_);
  heldControl_.clear();
}

void ControlButton::OnDisable() {
  if (fingers_ == 0) return;
  // Counting down from a single finger makes OnPointerUp() release at once, however many were
  // down.
  fingers_ = 1;
  OnPointerUp({});
}

}  // namespace engine::ui
