/*
 * Turns each frame's touch list into a stick value and a look movement. Both controls work alike:
 * while idle they take the first unclaimed touch that begins on their half, then follow that
 * finger id until it lifts or vanishes from the list. Call each Update once per frame, since the
 * results describe the latest call.
 */
#include "engine/input/touch_controls.h"

#include <algorithm>

namespace engine {

namespace {

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// The pointer aims into the caller's list, so it must not outlive the Update call.
const Touch* FindFinger(const std::vector<Touch>& touches, int fingerId) {
  for (const Touch& t : touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// The left half includes the middle line; the right half is strictly past it.
bool OnLeftHalf(Vector2 p, int screenWidth) { return p.x <= float(screenWidth) * 0.5f; }

}  // namespace

Vector2 ApplyRadialDeadZone(Vector2 value, float deadZone) {
  const float magnitude = std::min(glm::length(value), 1.0f);
  // Staying below 1 keeps the divisor above zero. With a zone of 0.2, a length of 0.6 becomes 0.4
  // / 0.8 = 0.5.
  const float zone = std::clamp(deadZone, 0.0f, 0.99f);
  if (magnitude <= zone) return Vector2(0);
  return glm::normalize(value) * ((magnitude - zone) / (1 - zone));
}

void FloatingJoystick::Update(const std::vector<Touch>& touches, int screenWidth, float radius, float deadZone) {
  if (active()) {
    const Touch* held = FindFinger(touches, fingerId_);
    if (!held || IsOver(*held)) {
      Reset();
    } else {
      Follow(*held, radius, deadZone);
    }
    return;
  }
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began || t.claimedByUi || !OnLeftHalf(t.startPosition, screenWidth)) continue;
    fingerId_ = t.fingerId;
    // Set before Follow, which measures the drag from the anchor.
    anchor_ = t.startPosition;
    Follow(t, radius, deadZone);
    return;
  }
}

void FloatingJoystick::Follow(const Touch& touch, float radius, float deadZone) {
  Vector2 offset = touch.position - anchor_;
  // At least one pixel, so a zero radius cannot divide by zero.
  const float reach = std::max(radius, 1.0f);
  const float distance = glm::length(offset);
  if (distance > reach) offset *= reach / distance;
  knob_ = anchor_ + offset;
  value_ = ApplyRadialDeadZone(offset / reach, deadZone);
}

void FloatingJoystick::Reset() {
  fingerId_ = kNone;
  // The anchor stays where it was, so the knob returns to the last centre.
  knob_ = anchor_;
  value_ = Vector2(0);
}

void TouchLook::Update(const std::vector<Touch>& touches, int screenWidth) {
  // Cleared first, so a frame without a held finger reports no movement.
  delta_ = Vector2(0);
  if (active()) {
    const Touch* held = FindFinger(touches, fingerId_);
    if (!held || IsOver(*held)) {
      Reset();
    } else {
      delta_ = held->deltaPosition;
    }
    return;
  }
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began || t.claimedByUi || OnLeftHalf(t.startPosition, screenWidth)) continue;
    fingerId_ = t.fingerId;
    return;
  }
}

}  // namespace engine
