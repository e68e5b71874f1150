/*
 * Passes the animator's attack-frame event to the weapon manager of a character, together with the
 * weapon that character last used. Awake fills in the references the content left out, OnEnable
 * subscribes through them and OnDisable unsubscribes, so Awake has to run first.
 */
#include "characters/skill_anim_trigger.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "engine/animation/animator.h"
#include "weapons/character_weapon_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("SkillAnimTrigger", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  auto& trigger = object.AddComponent<SkillAnimTrigger>();
  content::ComponentRef<engine::Animator>(context, object, fields, "animator", trigger, &SkillAnimTrigger::animator);
  content::ComponentRef<Character>(context, object, fields, "skinCharacter", trigger, &SkillAnimTrigger::skinCharacter);
});
}  // namespace

void SkillAnimTrigger::Awake() {
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  if (!skinCharacter) skinCharacter = gameObject().GetComponentInParent<Character>();
}

void SkillAnimTrigger::OnEnable() {
  engine::Animator* a = animator.Get();
  // A token still held means the subscription is live; subscribing again would make one swing
  // strike twice.
  if (!a || !token_.IsNull()) return;
  engine::Handle<SkillAnimTrigger> self(this);
  // The callback keeps a handle, so a firing after the component is gone does nothing.
  token_ = a->OnAttackFrame.Subscribe([self] {
    if (SkillAnimTrigger* t = self.Get()) t->OnAttackFrame();
  });
}

void SkillAnimTrigger::OnDisable() {
  if (engine::Animator* a = animator.Get()) a->OnAttackFrame.Unsubscribe(token_);
  // OnEnable only subscribes while the token is null.
  token_ = {};
}

void SkillAnimTrigger::OnAttackFrame() {
  Character* character = skinCharacter.Get();
  // A swing begun just before dying must not land: the dead strike no one.
  if (!character || !character->IsAlive) return;
  CharacterWeaponManager* weapons = character->WeaponManager();
  if (weapons) weapons->OnAttackFrame(character->LastWeaponUsed);
}

}  // namespace hh
