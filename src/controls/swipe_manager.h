#pragma once
// Turns a quick stroke of a finger or the mouse into up to two swipe events, one across and one
// up or down, for the screens that page with a swipe. A stroke that lasts longer than
// timeThreshold is no swipe; a move of at most swipeThreshold pixels on an axis is none on it.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

namespace hh {

class SwipeManager : public engine::Component {
 public:
  float swipeThreshold = 50;  // pixels
  float timeThreshold = 10;   // seconds

  engine::Event<> OnSwipeLeft;
  engine::Event<> OnSwipeRight;
  engine::Event<> OnSwipeUp;
  engine::Event<> OnSwipeDown;

  void Update() override;

  // Ends a stroke that began at `start` and `startTime` where `end` is at `endTime`, raising
  // the swipes it makes.
  void EvaluateStroke(engine::Vector2 start, float startTime, engine::Vector2 end, float endTime);

 private:
  void Begin(engine::Vector2 at, float time);

  engine::Vector2 startPosition_{0};
  float startTime_ = 0;
};

}  // namespace hh
