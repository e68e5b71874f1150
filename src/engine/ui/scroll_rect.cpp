/*
 * Moves a content rectangle behind a viewport by changing its anchoredPosition, and converts
 * between that placement and a 0..1 position per axis. No scroll position is stored: it is
 * measured from the two rectangles whenever it is needed, through GetBounds. Drags and wheel steps
 * move the content freely and then call Refresh, which pulls it back inside, updates the
 * scrollbars and reports the change.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine::ui {

namespace {
Vector2 Min(const UiRect& r) { return {r.x, r.y}; }
Vector2 Size(const UiRect& r) { return {r.width, r.height}; }
}  // namespace

RectTransform* ScrollRect::Viewport() {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& out) {
  RectTransform* view = Viewport();
  RectTransform* c = content.Get();
  if (!view || !c) return false;
  // The content's rectangle carried up into the viewport's space.
  Affine toView(1.0f);
  const RectTransform* at = c;
  // Climbs from the content to the viewport, putting each parent's placement in front of what is
  // gathered so far. Reaching the top without meeting the viewport means the two are unrelated,
  // and no bounds exist.
  while (at && at != view) {
    const RectTransform* parent = at->parentRect();
    if (!parent) {
      Log::Warning("UI: scroll view '" + name() + "' has content outside its viewport");
      return false;
    }
    toView = at->LocalMatrix(parent->rect()) * toView;
    at = parent;
  }
  out.view = view->rect();
  out.content = BoundsOf(toView, c->rect());
  return true;
}

Vector2 ScrollRect::normalizedPosition() {
  Bounds b;
  if (!GetBounds(b)) return {0, 1};
  Vector2 n(0, 1);  // what content that fits shows
  const Vector2 hidden = Size(b.content) - Size(b.view);
  for (int axis = 0; axis < 2; ++axis) {
    // The result is not clamped: content dragged too far gives a value below 0 or above 1, which
    // Clamp relies on. The threshold avoids dividing by almost nothing when content and viewport
    // are the same size.
    if (hidden[axis] > 1e-4f) n[axis] = (Min(b.view)[axis] - Min(b.content)[axis]) / hidden[axis];
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}

void ScrollRect::SetAxis(int axis, float value) {
  Bounds b;
  if (!GetBounds(b)) return;
  const float hidden = Size(b.content)[axis] - Size(b.view)[axis];
  float targetMin;
  if (hidden > 0) {
    // With a viewport from 0 to 100 and content 300 high, 200 is hidden. Value 1 puts the
    // content's bottom at -200 and so its top at 100, level with the viewport's; value 0 puts its
    // bottom at 0.
    targetMin = Min(b.view)[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
  } else {
    // Fits: rests at the left, or at the top.
    targetMin = axis == 0 ? b.view.x : b.view.yMax() - b.content.height;
  }
  Vector2 delta(0);
  delta[axis] = targetMin - Min(b.content)[axis];
  MoveContent(delta);
}

void ScrollRect::MoveContent(Vector2 delta) {
  if (RectTransform* c = content.Get()) c->anchoredPosition += delta;
}

// Only the axes that scroll: content that does not scroll sideways stays where it was put.
void ScrollRect::Clamp() {
  // SetAxis does the limiting; feeding it the measured position leaves content that is already
  // inside where it is.
  const Vector2 n = normalizedPosition();
  if (horizontal) SetAxis(0, n.x);
  if (vertical) SetAxis(1, n.y);
}

// The order matters: a dragged scrollbar has to move the content before SyncScrollbars writes the
// measured position back over the bar's value, and listeners run last, when content and bars
// agree.
void ScrollRect::Refresh() {
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int axis = 0; axis < 2; ++axis) {
    if (bars[axis] && bars[axis]->TakeUserChange()) SetAxis(axis, bars[axis]->value());
  }
  Clamp();
  SyncScrollbars();
  NotifyIfMoved();
}

void ScrollRect::SyncScrollbars() {
  Bounds b;
  if (!GetBounds(b)) return;
  const Vector2 n = normalizedPosition();
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int axis = 0; axis < 2; ++axis) {
    if (!bars[axis]) continue;
    const float contentSize = std::max(Size(b.content)[axis], 1e-3f);
    // A viewport of 100 over content of 300 gives a handle a third of the track long.
    bars[axis]->SetSize(std::min(1.0f, Size(b.view)[axis] / contentSize));
    // The silent setter keeps this update from raising the bar's own change event.
    bars[axis]->SetValueWithoutNotify(n[axis]);
  }
}

void ScrollRect::NotifyIfMoved() {
  const Vector2 n = normalizedPosition();
  if (glm::all(glm::lessThan(glm::abs(n - lastReported_), Vector2(1e-5f)))) return;
  // The initial -1 marks that nothing was recorded yet; the first position is stored without an
  // event.
  const bool first = lastReported_.x < 0;
  lastReported_ = n;
  if (!first) onValueChanged.Invoke(n);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* view = Viewport();
  if (!view) return;
  // Subtracting two converted points turns the pixel movement into viewport units, because the
  // offset of the viewport itself cancels out.
  Vector2 delta = view->ScreenToLocal(e.position) - view->ScreenToLocal(e.position - e.delta);
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  MoveContent(delta);
  Refresh();
}

void ScrollRect::OnScroll(const PointerEvent& e) {
  const float steps = e.scrollDelta.y != 0 ? e.scrollDelta.y : e.scrollDelta.x;
  const float distance = steps * WHEEL_STEP * scrollSensitivity;
  // The wheel turned away from the player shows what is above (or, for a sideways list, to the left).
  if (vertical) {
    // One step at sensitivity 1 lowers the content by 40 units. When both axes scroll, the wheel
    // works the vertical one.
    MoveContent({0, -distance});
  } else if (horizontal) {
    MoveContent({distance, 0});
  }
  Refresh();
}

}  // namespace engine::ui
