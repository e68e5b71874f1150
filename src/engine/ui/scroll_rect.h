#pragma once
// A scroll view: content larger than its viewport, moved by dragging and by the mouse wheel and
// always kept inside (no elastic overshoot, no inertia: it stops where the finger leaves it).
// normalizedPosition is (0, 0) with the content's bottom-left corner showing and (1, 1) with its
// top-right; a vertical list starts at the top, y = 1. Along an axis that scrolls, content that
// fits its viewport rests at the left or the top. Scrollbars, when given, show the position and size and move the content when
// dragged.
//
// The content must be a child of the viewport (or of one of its children) with no rotation or
// scale in between; the viewport defaults to the scroll view's own rectangle.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component, public PointerHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 1;  // times WHEEL_STEP canvas units per wheel step
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  Event<Vector2> onValueChanged;

  static constexpr float WHEEL_STEP = 40;

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
  void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

  // Once a frame before the content is drawn (and after every move): follows a dragged
  // scrollbar, keeps the content inside, updates the scrollbars and reports a changed position.
  void Refresh();

  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnDrag(const PointerEvent& e) override;
  void OnScroll(const PointerEvent& e) override;

 private:
  struct Bounds {
    UiRect view, content;  // in the viewport's space
  };
  bool GetBounds(Bounds& out);
  RectTransform* Viewport();
  void SetAxis(int axis, float value);
  void MoveContent(Vector2 delta);
  void Clamp();
  void SyncScrollbars();
  void NotifyIfMoved();

  Vector2 lastReported_{-1, -1};
};

}  // namespace engine::ui
