#pragma once
// Wandering: walk to a random point nearby, rest a moment, pick the next point.

#include "characters/fsm/character_behaviour.h"

namespace engine {
class NavMeshAgent;
}

namespace hh {

class PatrolBehaviour : public BaseCharacterBehaviour {
 public:
  explicit PatrolBehaviour(Character& character);

  void OnStart() override;
  void Update() override;
  void Move() override;
  void OnExit() override;

  bool IsRandomRestTime = false;
  float RestTime = 0.5f;
  float reachDestinationTimeStamp = -1;  // -1 while walking
  float nextRestTime = 0;

 private:
  bool IsResting(float now) const;
  engine::Vector3 RandomPoint() const;

  engine::Handle<engine::NavMeshAgent> agent_;
};

}  // namespace hh
