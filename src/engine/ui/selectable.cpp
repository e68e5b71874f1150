/*
 * Turns pointer events and the interactable switch into three flags, derives one state from them
 * and tints the target graphic to match. Each handler that changes a flag calls ApplyTint itself,
 * so a new color block shows only at the next such call or when the control is enabled.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

// Forgets the pointer, so a control disabled while held does not come back pressed.
void Selectable::OnDisable() {
  hovered_ = pressed_ = false;
  ApplyTint();
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Hover is kept, so switching the control on again under the pointer shows it highlighted.
  if (!on) pressed_ = false;
  ApplyTint();
}

SelectionState Selectable::state() const {
  // The order sets the priority: disabled hides a press, and a press hides hover.
  if (!interactable_) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  return hovered_ ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!CanReact()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  // No CanReact check here: a release has to clear the press in any case.
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  switch (state()) {
    case SelectionState::Normal: graphic->SetTint(colors.normalColor); break;
    case SelectionState::Highlighted: graphic->SetTint(colors.highlightedColor); break;
    case SelectionState::Pressed: graphic->SetTint(colors.pressedColor); break;
    case SelectionState::Disabled: graphic->SetTint(colors.disabledColor); break;
  }
}

}  // namespace engine::ui
