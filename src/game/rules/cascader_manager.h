#pragma once
// Belongs to the characters added during a match. It notes when it started; its attack pulse
// over the Cascaders is available to a level's scene but nothing in the game starts it.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace hh {

class CascaderManager : public engine::Component {
 public:
  float atkTime = 0;
  float atkInterval = 2;
  engine::Handle<engine::GameObject> combatFX;

  void Start() override;
  // Every Cascader gets skill 3 or 4, drawn uniformly, and its attack trigger.
  void AttackPulse();
};

}  // namespace hh
