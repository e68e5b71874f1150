#pragma once
// The combat director's calls into the weapons side, kept in one place: whether a weapon is a
// gun, and equipping a weapon template on a character.

namespace engine {
class Template;
}

namespace hh {

class Character;
class WeaponUser;

bool IsGunner(const WeaponUser& weaponUser);
bool IsGunnerWeapon(const engine::Template& weapon);
// Clones `weapon` onto `character` through its skin changer, which raises OnChangeWeapon.
void EquipWeapon(Character& character, const engine::Template& weapon);

}  // namespace hh
