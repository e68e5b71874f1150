#pragma once
// Turns the frame's pointers into UI events. A pointer that lands on a raycast target is the
// UI's: the input system marks it claimed, so the game's joystick and look drag leave it alone.
// Only the top-most target under a point counts, so a canvas drawn over another shields it.
//
// Press, drag and scroll go to the nearest element (from the one hit upwards) with handlers
// for them; every such handler on that element gets the event. A drag starts once the pointer
// has moved DRAG_THRESHOLD pixels; when it goes to another element than the press (a list item
// in a scroll view), the press is let go without a click.

#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_frame_builder.h"

namespace engine {
class InputSystem;
struct Touch;
}  // namespace engine

namespace engine::ui {

class PointerDispatcher {
 public:
  static constexpr float DRAG_THRESHOLD = 10;

  void Route(InputSystem& input, const std::vector<RaycastTarget>& targets);
  bool IsPointerOverUi(int pointerId) const;
  // The top-most target containing `screen`, or null.
  static const RaycastTarget* Raycast(const std::vector<RaycastTarget>& targets, Vector2 screen);

 private:
  struct Pointer {
    Handle<GameObject> press, drag;
    Vector2 pressPosition{0}, lastPosition{0};
    bool dragging = false;
    bool interactable = true;
  };
  void Began(InputSystem& input, const Touch& touch, const std::vector<RaycastTarget>& targets);
  void Moved(Pointer& p, const Touch& touch);
  void Ended(Pointer& p, const Touch& touch, bool canceled, const std::vector<RaycastTarget>& targets);
  void Hover(InputSystem& input, const std::vector<RaycastTarget>& targets);
  void Scroll(InputSystem& input, const std::vector<RaycastTarget>& targets);

  std::map<int, Pointer> pointers_;  // by finger id; ordered, so routing order never varies
  Handle<GameObject> hovered_;
  std::vector<int> overUi_;
};

}  // namespace engine::ui
