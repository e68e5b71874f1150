#pragma once
// What the UI tells the elements under a pointer. A component that wants pointer events derives
// from PointerHandler besides Component and says which kinds it handles; the UI sends each kind
// to the handlers of the nearest element, from the one hit upwards, that handles it (so a tap on
// a button's label reaches the button, and a drag that starts on a list item scrolls the list).

#include "engine/math/math.h"

namespace engine::ui {

struct PointerEvent {
  int pointerId = 0;       // the touch's finger id (MOUSE_FINGER_ID for the mouse)
  Vector2 position{0};     // screen pixels, origin bottom-left
  Vector2 delta{0};        // since the last event of this pointer
  Vector2 pressPosition{0};
  Vector2 scrollDelta{0};  // wheel steps, y up
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool HandlesPress() const { return false; }   // down, up, click
  virtual bool HandlesDrag() const { return false; }    // begin, drag, end
  virtual bool HandlesScroll() const { return false; }  // wheel
  virtual bool HandlesHover() const { return HandlesPress(); }  // enter, exit

  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  // The pointer that went down here came up (anywhere) or was taken by a drag.
  virtual void OnPointerUp(const PointerEvent&) {}
  // It came up over the same element it went down on, without a drag in between.
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine::ui
