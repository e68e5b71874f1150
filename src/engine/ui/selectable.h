#pragma once
// Base of the controls a pointer works (buttons, toggles, scrollbars): the interactable switch
// and the colour tint of the target graphic for the normal, highlighted (hovered), pressed and
// disabled states. Tints apply at once: no fades, so a frame always shows its state.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
 public:
  Handle<Graphic> targetGraphic;  // the element's own graphic when not set
  ColorBlock colors;

  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  SelectionState state() const;

  bool HandlesPress() const override { return true; }
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

 protected:
  // The UI also checks the canvas groups above before it sends anything.
  bool CanReact() const { return interactable_ && isActiveAndEnabled(); }

 private:
  void ApplyTint();

  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine::ui
