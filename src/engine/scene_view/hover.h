#pragma once
// Keeps its object hovering where it was put: bobbing up and down and turning about the vertical
// axis, so a pickup lying on the floor catches the eye. It moves the object's local pose only.
//
// Content fields: amplitude (units, 0.15), period (seconds of one bob, 1.6), spinSpeed (degrees
// per second, 90).

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Hover final : public Component {
 public:
  float amplitude = 0.15f;
  float period = 1.6f;
  float spinSpeed = 90;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  Vector3 rest_{0};
  float yaw_ = 0;
};

}  // namespace engine
