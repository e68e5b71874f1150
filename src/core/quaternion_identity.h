#pragma once
// Pins its object's world rotation, whatever its parent does.
//
// Content field: quaternion, as Euler angles in degrees [x, y, z].

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace hh {

class QuaternionIdentity : public engine::Component {
 public:
  engine::Quaternion quaternion = engine::IdentityRotation();

  // Late in the frame, after everything that turns the parent has run.
  void LateUpdate() override;
};

}  // namespace hh
