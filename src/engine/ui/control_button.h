#pragma once
// An on-screen button of the match controls ("Jump", "Attack", ...): held while a finger is
// down on it, wherever the finger slides, and feeding the game controls of the same name, so
// the game reads it like the key or the pad button bound to that control.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class ControlButton : public Component, public PointerHandler {
 public:
  std::string control;

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  // A button hidden while pressed lets go.
  void OnDisable() override;

  bool isHeld() const { return fingers_ > 0; }

 private:
  int fingers_ = 0;
  std::string heldControl_;  // the name it pressed, in case `control` changes while held
};

}  // namespace engine::ui
