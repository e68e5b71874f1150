#pragma once
// Walk up towards the player, to a point beside them, until close.

#include "characters/fsm/character_behaviour.h"

namespace engine {
class NavMeshAgent;
}

namespace hh {

class MoveToPlayerBehaviour : public BaseCharacterBehaviour {
 public:
  explicit MoveToPlayerBehaviour(Character& character);

  void OnStart() override;
  void Update() override;
  void Move() override;
  void OnExit() override;

  engine::Handle<Character> player;
  bool CloseTrigger = false;
  engine::Vector3 cacheDisplace{0};

 private:
  engine::Handle<engine::NavMeshAgent> agent_;
};

}  // namespace hh
