#pragma once
// The content fields of a character, shared by the readers of Character and its variants.
//
//   { "type": "Character", "role": "Kira", "aliveAnimator": "Model", "aliveCharacter": "Model",
//     "ragdollController": "Model", "scaleObject": "Model", "protectionBarrier": "Barrier",
//     "audioSource": ".", "footStep": "FootStep", "skinChanger": ".", "perspectiveCamera": "Eye",
//     "fovMeshFilter": "Eye/FOV", "overSpeedFX": "SpeedTrail",
//     "firstPersonAnimatorController": "...", "thirdPersonAnimatorController": "...",
//     "smokeMovementFX": "template name", "attackSound": ["swing"], "dieSound": "",
//     "stepSound": "footstep", "fovBlockLayer": ["Wall", "Door"] }
//
// An object path of "." names the character's own object.

#include "engine/assets/component_registry.h"

namespace hh {

class Character;

void ReadCharacterFields(Character& character, engine::GameObject& object, const engine::Json& fields,
                         engine::LoadContext& context);

}  // namespace hh
