#pragma once
// A button: a click (a press and release over it, no drag between) runs onClick while it is
// interactable.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEvent&) override { Press(); }
  // What a click does, for code and the autopilot; ignored while not interactable.
  void Press();
};

}  // namespace engine::ui
