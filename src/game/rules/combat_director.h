#pragma once
// Arms every character of a match by its role and gives it the behaviour machine that fits its
// role and weapon; again whenever a character's weapon changes (the hub's OnChangeWeapon).

#include <vector>

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Template;
}

namespace hh {

class Character;
class WeaponUser;

class CombatDirector : public engine::Component {
 public:
  // Weapon templates, set in the level scene; equipping clones them.
  std::vector<const engine::Template*> HumanWeapons;
  std::vector<const engine::Template*> MonsterWeapons;  // [0] Kira's, [1] Rixa's
  std::vector<const engine::Template*> LaserWeapons;    // Fyra's
  std::vector<const engine::Template*> FireballWeapons;  // Vora's
  const engine::Template* PlayerWeaponUser = nullptr;

  void Start() override;
  void OnDestroy() override;

  // Every character of the level, the player first: weapon, then behaviour machine.
  void Init();
  // The weapon template for a character of `role`; null for the weapon-less roles (and, with a
  // log line, for a role whose list the level left empty).
  const engine::Template* ChooseWeapon(Role role) const;
  // `gunner`: the character's weapon is a gun.
  void SetCharacterFSM(bool gunner, Character& character);
  // Equips a copy of `weapon` (which raises OnChangeWeapon); the new weapon, null when none.
  WeaponUser* SetupCharacterWeapon(const engine::Template& weapon, Character& character);

 private:
  void OnChangeWeapon(WeaponUser& weaponUser, Character& character);
  engine::EventToken changeWeaponToken_;
};

}  // namespace hh
