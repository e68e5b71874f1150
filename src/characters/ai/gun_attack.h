#pragma once
// Gunners: hear an enemy that is in front or near and in the line of fire, stand, turn and
// shoot in bursts; reload when the magazine runs below half.

#include "characters/ai/engage_transition.h"

namespace hh {

class GunAttackBehaviour : public StandingAttackBehaviour {
 public:
  explicit GunAttackBehaviour(Character& character) : StandingAttackBehaviour(character) {}

  void OnStart() override;
  void OnExit() override;
};

class GunAttackTransition : public EngageTransition {
 public:
  GunAttackTransition(CharacterBehaviour& start, GunAttackBehaviour& end);
  bool IsConditionFullfilled() override;

 private:
  Character* FindTarget() const;
  void OnCombat(Character& attacker, Character& victim) override;

  GunAttackBehaviour* shooter_;
};

class GunAttackOverTransition : public Transition {
 public:
  GunAttackOverTransition(GunAttackBehaviour& start, CharacterBehaviour& end);
  bool IsConditionFullfilled() override;

  float time = 0;

 private:
  GunAttackBehaviour* shooter_;
};

}  // namespace hh
