#pragma once
// Ranged monsters: hear an enemy in front or near and in sight, stand, turn and cast. Being
// hit by an enemy turns them on the attacker at once.

#include "characters/ai/engage_transition.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace hh {

class ZombieRangeAttackBehaviour : public BaseCharacterBehaviour {
 public:
  explicit ZombieRangeAttackBehaviour(Character& character);

  void OnStart() override;
  void Update() override;
  void OnExit() override;

  engine::Handle<engine::Transform> target;

 private:
  engine::Handle<engine::NavMeshAgent> agent_;
};

class ZombieRangeAttackTransition : public EngageTransition {
 public:
  ZombieRangeAttackTransition(CharacterBehaviour& start, ZombieRangeAttackBehaviour& end);
  bool IsConditionFullfilled() override;

 private:
  Character* FindTarget() const;
  void OnCombat(Character& attacker, Character& victim) override;

  ZombieRangeAttackBehaviour* caster_;
};

class ZombieRangeAttackOverTransition : public Transition {
 public:
  ZombieRangeAttackOverTransition(ZombieRangeAttackBehaviour& start, CharacterBehaviour& end);
  bool IsConditionFullfilled() override;

  float time = 0;

 private:
  ZombieRangeAttackBehaviour* caster_;
};

}  // namespace hh
