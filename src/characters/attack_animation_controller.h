#pragma once
// Remembers how strongly the model's upper-body layer (animator layer 1) plays the attacks, so
// weapons can blend it in and out around the value the model was authored with.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace hh {

class AttackAnimationController : public engine::Component {
 public:
  static constexpr int OVERRIDE_LAYER = 1;

  engine::Handle<engine::Animator> animator;
  float overrideValue = 0;
  float currentOverrideValue = 0;

  void Awake() override;
};

}  // namespace hh
