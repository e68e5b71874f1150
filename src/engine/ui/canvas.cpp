/*
 * Keeps a canvas registered with the UI system while it is enabled, and works out the scale
 * between canvas units and pixels. A nested canvas takes its scale from the root, and CanvasSize()
 * divides the screen by that same scale.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void Canvas::Awake() { RectOf(gameObject()); }

void Canvas::OnEnable() { enableSequence_ = InstallUi(gameObject().engine()).RegisterCanvas(*this); }

void Canvas::OnDisable() {
  if (UiSystem* ui = gameObject().engine().GetSystem<UiSystem>()) ui->UnregisterCanvas(*this);
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  if (!isRootCanvas()) root = RectOf(gameObject()).rootCanvas();
  // A zero or negative factor counts as 1, so CanvasSize() doesn't divide by zero in this mode.
  if (root->scaleMode == CanvasScaleMode::ConstantPixelSize) return root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
  const InputSystem& input = InstallInput(gameObject().engine());
  // Blending logarithms gives a geometric mean: a 3840 x 1080 screen against 1920 x 1080 has logs
  // 1 and 0, so a match of 0.5 scales by 2^0.5, about 1.41.
  const float logWidth = std::log2(float(input.screenWidth()) / std::max(root->referenceResolution.x, 1.0f));
  const float logHeight = std::log2(float(input.screenHeight()) / std::max(root->referenceResolution.y, 1.0f));
  return std::exp2(Lerp(logWidth, logHeight, root->matchWidthOrHeight));
}

Vector2 Canvas::CanvasSize() const {
  const InputSystem& input = InstallInput(gameObject().engine());
  return Vector2(float(input.screenWidth()), float(input.screenHeight())) / ScaleFactor();
}

void Canvas::BringToFront() {
  UiSystem* ui = gameObject().engine().GetSystem<UiSystem>();
  if (!ui) return;
  const std::optional<int> top = ui->TopSortingOrder(this);
  // A tie is raised as well, because equal orders are drawn by enable order: 5 against a top of 5
  // becomes 6.
  if (top && sortingOrder <= *top) sortingOrder = *top + 1;
}

}  // namespace engine::ui
