#pragma once
// Varies an animation while one of its clips plays: each time the animator enters the clip
// `stateName`, a moment into it (`percentCompleteBeforeCallTrigger` of the clip's length, on
// unscaled time) the integer `valueParameter` is set to a value drawn from minValue to maxValue
// (both included) and, when `transitionParameter` is set, that trigger is fired, unless the
// integer already holds `stopValue` or the clip was left (or the component disabled) first.
// It sits beside the Animator it watches.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {
class Animator;
}

namespace hh {

class AutoRandomValue : public engine::Component {
 public:
  std::string stateName;
  std::string valueParameter = "RandomValue";
  int minValue = 0;
  int maxValue = 1;
  int stopValue = -1;
  std::string transitionParameter;
  float percentCompleteBeforeCallTrigger = 0.9f;
  bool shouldStop = false;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void OnStateEnter();
  void OnStateExit() { shouldStop = true; }

 private:
  engine::Routine PickAfter(float seconds);

  engine::Handle<engine::Animator> animator_;
  bool inState_ = false;
  float lastTime_ = 0;
};

}  // namespace hh
