#pragma once
// Gunners: hear an enemy that is in front or near and in the line of fire, stand, turn and
// shoot in bursts; reload when the magazine runs below half.

#include "characters/ai/engage_transition.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace hh {

class GunAttackBehaviour : public BaseCharacterBehaviour {
 public:
  explicit GunAttackBehaviour(Character& character);

  void OnStart() override;
  void Update() override;
  void OnExit() override;

  engine::Handle<engine::Transform> target;

 private:
  engine::Handle<engine::NavMeshAgent> agent_;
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
