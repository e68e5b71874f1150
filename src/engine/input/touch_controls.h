#pragma once
// The two touch controls of a match: the floating joystick (a finger that lands on the left half
// of the screen becomes the stick's centre; the drag from there is the move input) and the look
// drag (a finger that lands on the right half turns the view by how far it moves each frame).
// Touches the UI took are left alone by both.

#include <vector>

#include "engine/input/touch.h"

namespace engine {

// Zero inside `deadZone` (a length), rescaled from there so the value grows from zero at the edge
// of the zone to the full length at 1; longer vectors are cut to length 1.
Vector2 ApplyRadialDeadZone(Vector2 value, float deadZone);

class FloatingJoystick {
 public:
  // `radius` is the stick's reach in pixels; inside `deadZone` (a fraction of the reach) the
  // value is zero, and beyond it the value grows from zero so the stick has no jump.
  void Update(const std::vector<Touch>& touches, int screenWidth, float radius, float deadZone);
  // Back to the centre; the finger that held it no longer moves it (it must lift and land again).
  void Reset();

  bool active() const { return fingerId_ != kNone; }
  int fingerId() const { return active() ? fingerId_ : -1; }
  Vector2 anchor() const { return anchor_; }
  // Where the stick's knob is drawn: the finger's position clamped to the reach.
  Vector2 knobPosition() const { return knob_; }
  // x right, y forward; inside the unit circle.
  Vector2 value() const { return value_; }

 private:
  static constexpr int kNone = -1000;
  void Follow(const Touch& touch, float radius, float deadZone);

  int fingerId_ = kNone;
  Vector2 anchor_{0}, knob_{0}, value_{0};
};

class TouchLook {
 public:
  void Update(const std::vector<Touch>& touches, int screenWidth);
  void Reset() { fingerId_ = kNone; delta_ = Vector2(0); }

  bool active() const { return fingerId_ != kNone; }
  int fingerId() const { return active() ? fingerId_ : -1; }
  // Pixels the look finger moved this frame (y up).
  Vector2 delta() const { return delta_; }

 private:
  static constexpr int kNone = -1000;
  int fingerId_ = kNone;
  Vector2 delta_{0};
};

}  // namespace engine
