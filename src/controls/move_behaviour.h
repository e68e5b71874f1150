#pragma once
// The base of behaviours that move their character by hand rather than through a navigation
// agent: it keeps the capsule, the position before the last step and the smoke clock, and says
// whether the character runs.

#include <limits>

#include "characters/fsm/character_behaviour.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class CharacterController;
}

namespace hh {

class MoveBehaviour : public CharacterBehaviour {
 public:
  explicit MoveBehaviour(Character& character);

  void Update() override {}
  // One step; the base only records where the character stood before it.
  virtual void Move();
  // Moving: the run animation plays while the character has any speed. Standing: it stops, and
  // the next step may puff smoke at once.
  void SetMovingState(bool isMoving);
  engine::Vector3 GetMoveDistance(const engine::Vector3& next) const;

  bool isMoving() const { return isMoving_; }
  const engine::Vector3& PreviousPosition() const { return previousPosition; }

 protected:
  engine::Handle<engine::CharacterController> characterController;
  float lastProducedSmokeTime = std::numeric_limits<float>::lowest();
  engine::Vector3 previousPosition{0};

 private:
  bool isMoving_ = false;
};

}  // namespace hh
