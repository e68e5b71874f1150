/*
 * Sums the frame time at each poll and drops any overshoot when it fires.
 */
#include "characters/ai/time_over_transition.h"

#include "engine/core/time.h"

namespace hh {

bool TimeOverTransition::IsConditionFullfilled() {
  timeCount += engine::Time::deltaTime();
  if (timeCount < duration) return false;
  timeCount = 0;
  return true;
}

}  // namespace hh
