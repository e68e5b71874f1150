#pragma once
// Walk up towards the player, to a point beside them, until close. Once the match clock has run
// out the walk-ups close in: they head for the player itself and count as close only within the
// walker's hearing. A player who hides in a far corner and never moves is still found then, so
// the match ends (the clock reaching 0:00 ends nothing by itself).

#include "characters/fsm/character_behaviour.h"

namespace engine {
class NavMeshAgent;
}

namespace hh {

class MoveToPlayerBehaviour : public BaseCharacterBehaviour {
 public:
  static constexpr float CLOSE_DISTANCE = 20;

  explicit MoveToPlayerBehaviour(Character& character);

  void OnStart() override;
  void Update() override;
  void Move() override;
  void OnExit() override;

  engine::Handle<Character> player;
  bool CloseTrigger = false;
  engine::Vector3 cacheDisplace{0};
  bool isClosingIn = false;  // this walk-up began after the clock ran out

 private:
  engine::Handle<engine::NavMeshAgent> agent_;
};

}  // namespace hh
