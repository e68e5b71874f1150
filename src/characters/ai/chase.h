#pragma once
// Melee hunting: hear a character of the other side that is not straight ahead, run at it,
// strike with the weapon in hand, give up when it is lost behind walls or out of earshot.

#include "characters/ai/engage_transition.h"

namespace engine {
class NavMeshAgent;
}

namespace hh {

class ChaseBehaviour : public BaseCharacterBehaviour {
 public:
  explicit ChaseBehaviour(Character& character);

  void OnStart() override;
  void Update() override;
  void Move() override;

  engine::Handle<Character> Target;

 private:
  void TurnTowards(const Character& target);

  engine::Handle<engine::NavMeshAgent> agent_;
};

class ChaseTransition : public EngageTransition {
 public:
  ChaseTransition(CharacterBehaviour& start, ChaseBehaviour& end);
  bool IsConditionFullfilled() override;

 private:
  Character* FindHeardTarget() const;
  void OnCombat(Character& attacker, Character& victim) override;

  ChaseBehaviour* chaser_;
};

class ChaseOverTransition : public Transition {
 public:
  ChaseOverTransition(ChaseBehaviour& start, CharacterBehaviour& end);
  bool IsConditionFullfilled() override;

  int updateFrame = 0;
  float timeObstruct = 0;
  float obstructCheckOver = 0;
  float timeOutOfRange = 0;
  float outOfRangeCheckOver = 0;

 private:
  bool ObstructedLongEnough();
  bool OutOfRangeLongEnough();

  ChaseBehaviour* chaser;
};

}  // namespace hh
