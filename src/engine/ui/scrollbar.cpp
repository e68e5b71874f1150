/*
 * Keeps a value and a handle size, both held within 0..1, and shows them by setting the handle's
 * anchors on its track. The handle starts at value * (1 - size), so value 1 puts its far end at
 * the end of the track. Presses and drags pass through UserSet, which also raises a flag that
 * TakeUserChange hands out once; the other setters leave that flag alone.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// NaN would pass through std::clamp unchanged, so it is caught first; infinities also become 0.
float Clamp01Finite(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateHandle();
}

void Scrollbar::SetValue(float value) {
  const float v = Clamp01Finite(value);
  if (v == value_) return;
  SetValueWithoutNotify(v);
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  value_ = Clamp01Finite(value);
  UpdateHandle();
}

void Scrollbar::SetSize(float size) {
  size_ = Clamp01Finite(size);
  UpdateHandle();
}

bool Scrollbar::TakeUserChange() {
  const bool changed = userChanged_;
  userChanged_ = false;
  return changed;
}

void Scrollbar::UserSet(float value) {
  const float before = value_;
  SetValue(value);
  // Compares the stored value, so pushing past an end, where clamping changes nothing, does not
  // count as a move.
  if (value_ != before) userChanged_ = true;
}

RectTransform* Scrollbar::Track() const {
  const RectTransform* handle = handleRect.Get();
  RectTransform* parent = handle ? handle->parentRect() : nullptr;
  return parent ? parent : gameObject().GetComponent<RectTransform>();
}

float Scrollbar::AlongTrack(Vector2 screen) const {
  const RectTransform* track = Track();
  if (!track) return 0;
  const UiRect r = track->rect();
  const Vector2 local = track->ScreenToLocal(screen);
  const float t = Vertical() ? (local.y - r.y) / std::max(r.height, 1e-3f) : (local.x - r.x) / std::max(r.width, 1e-3f);
  // Flipped so that 0 is where the value starts, whichever way the bar runs. Points beyond the
  // track give results outside 0..1.
  return Reversed() ? 1 - t : t;
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!CanReact()) return;
  const float at = AlongTrack(e.position);
  const float start = value_ * (1 - size_);
  if (at >= start && at <= start + size_) return;  // on the handle: a drag may follow
  // Jump so that the handle's centre sits under the pointer.
  if (size_ < 1) UserSet((at - size_ / 2) / (1 - size_));
}

void Scrollbar::OnDrag(const PointerEvent& e) {
  if (!CanReact() || size_ >= 1) return;
  const float moved = AlongTrack(e.position) - AlongTrack(e.position - e.delta);
  UserSet(value_ + moved / (1 - size_));
}

void Scrollbar::UpdateHandle() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  float lo = value_ * (1 - size_), hi = lo + size_;
  // Value 0.25 with size 0.2 covers 0.2 to 0.4; reversed, that becomes 0.6 to 0.8.
  if (Reversed()) std::tie(lo, hi) = std::make_pair(1 - hi, 1 - lo);
  const int axis = Vertical() ? 1 : 0;
  handle->anchorMin[axis] = lo;
  handle->anchorMax[axis] = hi;
  handle->anchorMin[1 - axis] = 0;
  handle->anchorMax[1 - axis] = 1;
}

}  // namespace engine::ui
