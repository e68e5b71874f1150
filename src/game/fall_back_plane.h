#pragma once
// A trigger volume under the map: the player falling into it loses the match.

#include "engine/core/component.h"

namespace hh {

class FallBackPlane : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hh
