#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle. The anchors are two points
// in the parent, as fractions of its size (equal anchors pin a point, different ones stretch);
// the pivot is the point of this rectangle that sits at the anchors plus anchoredPosition, and
// sizeDelta is how much bigger the rectangle is than the space between the anchors. The same
// values can be read and written as offsets of the corners from the anchors.
//
// Units are canvas units (the canvas scales them to pixels) with y up. A root canvas's own
// rectangle is driven by the canvas: it covers the screen. The element also honours its
// transform's z rotation and x/y scale around the pivot, so tweens that punch or spin it work.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/affine.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);
  // Stretches over the whole parent with the given margins (left/bottom, right/top).
  void Stretch(Vector2 minMargin = Vector2(0), Vector2 maxMargin = Vector2(0));
  // Pins to one anchor point with a fixed size.
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 newPivot = Vector2(0.5f));

  // This rectangle in its own space, relative to the pivot (as the element's children see it).
  UiRect rect() const;
  Vector2 size() const;
  // Size for the given parent size (what rect() uses; layout passes call it top-down).
  Vector2 SizeIn(Vector2 parentSize) const;
  // Placement relative to a parent rectangle given in the parent's own space.
  Affine LocalMatrix(const UiRect& parentRect) const;
  // From this element's space to screen pixels (origin bottom-left); walks up to the canvas.
  Affine LocalToScreen() const;
  // The axis-aligned screen rectangle around this element.
  UiRect ScreenRect() const;
  Vector2 ScreenCenter() const { return ScreenRect().center(); }
  // Screen pixels to this element's space (relative to the pivot).
  Vector2 ScreenToLocal(Vector2 screen) const;

  RectTransform* parentRect() const;
  // The canvas whose screen this element is drawn on (its own when it is a root canvas).
  Canvas* rootCanvas() const;

 private:
  bool DrivenByRootCanvas(Vector2& canvasSize) const;
};

// The element's rectangle, of `element` if it has none yet, added now.
RectTransform& RectOf(GameObject& element);

}  // namespace engine::ui
