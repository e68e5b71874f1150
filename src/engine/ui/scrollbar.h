#pragma once
// A scrollbar: a handle sliding along a track. value (0..1) is where the handle is, size
// (0..1) how much of the track it covers. Dragging the handle moves the value; pressing the
// track away from the handle jumps the handle's centre there. The track is the handle's parent.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
 public:
  Handle<RectTransform> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
  Event<float> onValueChanged;

  float value() const { return value_; }
  float size() const { return size_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetSize(float size);

  // True once after the player moved the bar (the scroll view then follows it).
  bool TakeUserChange();

  void OnEnable() override;
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  bool Vertical() const { return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom; }
  bool Reversed() const { return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom; }
  RectTransform* Track() const;
  // Where a screen point lies along the track, 0 at the start and 1 at the end.
  float AlongTrack(Vector2 screen) const;
  void UserSet(float value);
  void UpdateHandle();

  float value_ = 0;
  float size_ = 0.2f;
  bool userChanged_ = false;
};

}  // namespace engine::ui
