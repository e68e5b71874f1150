#pragma once
// Returns its object to its pool once the effect on the object has stopped playing. The effect
// is any component of the object that implements EffectPlayback; with none, nothing happens.

#include "engine/core/component.h"

namespace hh {

class AutoDestructorFX : public engine::Component {
 public:
  void Update() override;
};

}  // namespace hh
