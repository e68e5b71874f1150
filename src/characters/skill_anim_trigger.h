#pragma once
// Sits on a character's model beside its animator and hands the attack frame of the attack
// clip on to the weapon that started the attack (the character's LastWeaponUsed).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace hh {

class Character;

class SkillAnimTrigger : public engine::Component {
 public:
  engine::Handle<engine::Animator> animator;     // the one on this object when not set
  engine::Handle<Character> skinCharacter;       // the character above this object when not set

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnAttackFrame();

 private:
  engine::EventToken token_;
};

}  // namespace hh
