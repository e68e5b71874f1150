#pragma once
// True once `duration` seconds of evaluated time have added up (then it starts over). The time
// only runs on the ticks on which the transition is asked.

#include "characters/fsm/character_behaviour.h"

namespace hh {

class TimeOverTransition : public Transition {
 public:
  TimeOverTransition(CharacterBehaviour& start, CharacterBehaviour& end, float duration)
      : Transition(start, end), duration(duration) {}

  bool IsConditionFullfilled() override;

  float timeCount = 0;
  float duration;
};

}  // namespace hh
