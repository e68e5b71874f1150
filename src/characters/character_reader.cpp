/*
 * Fills a Character from its JSON record. The registered reader adds the component and passes it
 * on to ReadCharacterFields, which takes any existing Character by reference, so a reader for a
 * derived class can use it too. References to objects and components go through the content
 * helpers, while plain values are read and assigned directly.
 */
#include "characters/character_reader.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "characters/ragdoll_controller.h"
#include "controls/perspective_camera.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/scene_view/view_fields.h"
#include "progression/skin_changer.h"

namespace hh {

namespace {
// The order must match the values of Role, because the result of the read is cast straight to it:
// Kira sits at 1 and GiantToilet at 6. A new role needs its name at the same position here.
const char* const ROLE_NAMES[] = {"Human", "Kira", "Vora", "Rixa", "Fyra", "GiantCamera", "GiantToilet"};

// Constructing this static object does the registering; nothing refers to it by name.
engine::ComponentReaderRegistration reader("Character", [](engine::GameObject& object, const engine::Json& fields,
                                                           engine::LoadContext& context) {
  ReadCharacterFields(object.AddComponent<Character>(), object, fields, context);
});
}  // namespace

void ReadCharacterFields(Character& character, engine::GameObject& object, const engine::Json& fields,
                         engine::LoadContext& context) {
  using content::ComponentRef;
  using content::ObjectRef;
  Character& c = character;
  // The helpers get the character and a pointer to the member and do the writing themselves, so
  // code added here should not count on a handle being set once its call returns.
  ComponentRef<engine::Animator>(context, object, fields, "aliveAnimator", c, &Character::aliveAnimator);
  ObjectRef(context, object, fields, "aliveCharacter", c, &Character::aliveCharacter);
  ComponentRef<engine::CharacterController>(context, object, fields, "characterController", c,
                                            &Character::characterController);
  ComponentRef<RagdollController>(context, object, fields, "ragdollController", c, &Character::ragdollController);
  ObjectRef(context, object, fields, "scaleObject", c, &Character::scaleObject);
  ObjectRef(context, object, fields, "protectionBarrier", c, &Character::protectionBarrier);
  ComponentRef<engine::AudioSource>(context, object, fields, "audioSource", c, &Character::audioSource);
  ComponentRef<engine::AudioSource>(context, object, fields, "footStep", c, &Character::footStep);
  ComponentRef<SkinChanger>(context, object, fields, "skinChanger", c, &Character::skinChanger);
  ComponentRef<PerspectiveCamera>(context, object, fields, "perspectiveCamera", c, &Character::perspectiveCamera);
  ObjectRef(context, object, fields, "fovMeshFilter", c, &Character::fovMeshFilter);
  ObjectRef(context, object, fields, "overSpeedFX", c, &Character::overSpeedFX);
  // Text fields fall back to an empty string, which for smokeMovementFX means no effect.
  c.firstPersonAnimatorController = context.String(object, fields, "firstPersonAnimatorController", "");
  c.thirdPersonAnimatorController = context.String(object, fields, "thirdPersonAnimatorController", "");
  c.smokeMovementFX = context.String(object, fields, "smokeMovementFX", "");
  c.attackSound = context.Strings(object, fields, "attackSound");
  c.dieSound = context.String(object, fields, "dieSound", "");
  c.stepSound = context.String(object, fields, "stepSound", "");
  // The fallback 0 is a mask with no layer in it.
  c.fovBlockLayer = static_cast<int>(engine::ReadLayerMask(context, object, fields, "fovBlockLayer", 0));
  // The fallback is the role the character already has: Human for a fresh one, or whatever a
  // caller set beforehand.
  c.role = static_cast<Role>(engine::ReadEnum(context, object, fields, "role", ROLE_NAMES, static_cast<int>(c.role)));
}

}  // namespace hh
