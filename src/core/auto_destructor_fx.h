#pragma once
// Returns its object to its pool once the particle effect on it has finished: no particle
// system of the object or of its active children is emitting or has live particles. An object
// without particle systems is left alone.

#include "engine/core/component.h"

namespace hh {

class AutoDestructorFX : public engine::Component {
 public:
  void Update() override;
};

}  // namespace hh
