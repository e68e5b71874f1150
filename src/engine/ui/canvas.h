#pragma once
// A canvas is the root of a UI tree drawn over the game. Root canvases cover the screen and are
// drawn in sortingOrder (equal orders in the order they were enabled); a canvas nested in
// another one is part of its parent's tree unless it overrides the sorting, in which case it
// is drawn as a layer of its own. Disabling a canvas hides its tree without touching the objects.
//
// Scaling: with ScaleWithScreenSize the tree is laid out for referenceResolution and scaled to
// the screen, matching its width (0), its height (1) or a blend of the two in logarithmic
// space (so 0.5 on a screen twice as wide and half as high keeps the scale at 1). With
// ConstantPixelSize one canvas unit is scaleFactor pixels.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool isRootCanvas() const;
  // Pixels per canvas unit on the current screen (the root canvas's, for a nested one).
  float ScaleFactor() const;
  // The screen in canvas units.
  Vector2 CanvasSize() const;
  // Draws this canvas over every other one that exists now.
  void BringToFront();

  // Which enable came first, for equal sorting orders.
  uint64_t enableSequence() const { return enableSequence_; }

 private:
  uint64_t enableSequence_ = 0;
};

}  // namespace engine::ui
