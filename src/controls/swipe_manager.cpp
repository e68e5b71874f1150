/*
 * Remembers where and when the latest press began and, on release, hands that start and the
 * release point to EvaluateStroke, which raises the swipe events. Mouse and touches share the one
 * remembered start, so Begin has to run before the matching release is evaluated.
 */
#include "controls/swipe_manager.h"

#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("SwipeManager", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  auto& swipes = object.AddComponent<SwipeManager>();
  // The component's own default is passed as the fallback for content that leaves the field out.
  swipes.swipeThreshold = context.Float(object, fields, "swipeThreshold", swipes.swipeThreshold);
  swipes.timeThreshold = context.Float(object, fields, "timeThreshold", swipes.timeThreshold);
});

bool Began(const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; }
bool Ended(const engine::Touch& t) { return t.phase == engine::TouchPhase::Ended; }
}  // namespace

// The mouse's own button, not its touch: the left button already counts as a touch on the
// desktop, and one stroke must not be read twice.
void SwipeManager::Update() {
  const float now = engine::Time::time();
  const bool mouseAsTouch = engine::Input::mouseAsTouch();
  if (!mouseAsTouch && engine::Input::GetMouseButtonDown(0)) Begin(engine::Input::mousePosition(), now);
  if (!mouseAsTouch && engine::Input::GetMouseButtonUp(0)) {
    EvaluateStroke(startPosition_, startTime_, engine::Input::mousePosition(), now);
  }
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch touch = engine::Input::GetTouch(i);
    if (Began(touch)) {
      Begin(touch.position, now);
    } else if (Ended(touch)) {
      EvaluateStroke(startPosition_, startTime_, touch.position, now);
    }
  }
}

void SwipeManager::Begin(engine::Vector2 at, float time) {
  startPosition_ = at;
  startTime_ = time;
}

void SwipeManager::EvaluateStroke(engine::Vector2 start, float startTime, engine::Vector2 end, float endTime) {
  // A stroke of exactly timeThreshold still counts.
  if (endTime - startTime > timeThreshold) return;
  const engine::Vector2 move = end - start;
  // The axes are judged separately, y pointing up: with a threshold of 50, a move of (80, -60)
  // raises right and down, while (80, 50) raises right only.
  if (std::abs(move.x) > swipeThreshold) (move.x > 0 ? OnSwipeRight : OnSwipeLeft).Invoke();
  if (std::abs(move.y) > swipeThreshold) (move.y > 0 ? OnSwipeUp : OnSwipeDown).Invoke();
}

}  // namespace hh
