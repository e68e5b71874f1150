#pragma once
// Fades and locks a whole subtree: alpha multiplies every graphic below, interactable off
// makes its selectables ignore the pointer, blocksRaycasts off lets pointers pass through.

#include "engine/core/component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips every graphic below it to its own rectangle (the viewport of a scroll view). Clipping is
// by the screen-aligned box around the rectangle.
class RectMask final : public Component {};

}  // namespace engine::ui
