// Waiting for the weapon framework: until it lands no weapon is a gun and equipping only notes
// the request in the engine log. These three functions are the whole of the combat director's
// contact with the weapons side.

#include "game/rules/weapon_hookup.h"

#include "characters/character.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace hh {

bool IsGunner(const WeaponUser&) { return false; }

bool IsGunnerWeapon(const engine::Template&) { return false; }

void EquipWeapon(Character& character, const engine::Template& weapon) {
  engine::Log::Info("EquipWeapon: " + weapon.name() + " for " + character.name() + " (the weapons are not wired in yet)");
}

}  // namespace hh
