#pragma once
// Ranged monsters: hear an enemy in front or near and in sight, stand, turn and cast. Being
// hit by an enemy turns them on the attacker at once.

#include "characters/ai/engage_transition.h"

namespace hh {

class ZombieRangeAttackBehaviour : public StandingAttackBehaviour {
 public:
  explicit ZombieRangeAttackBehaviour(Character& character) : StandingAttackBehaviour(character) {}

  void OnStart() override;
  void OnExit() override;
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
