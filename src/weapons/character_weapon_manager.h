#pragma once
// The weapons a character carries, in order. Index 0 is the weapon in use: Init leaves only its
// object active, so a weapon pushed down the list by a newer one keeps its place but no longer
// runs. Character code calls OnUpdate, CleanUpWeapon, the layer switches and OnAttackFrame; the
// combat director and weapon pickups equip through EquipWeapon.

#include <vector>

#include "engine/core/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace hh {

class Character;
class RaycastWeapon;
class Weapon;
class WeaponUser;

class CharacterWeaponManager : public engine::Component {
 public:
  engine::Handle<Character> character;
  std::vector<engine::Handle<Weapon>> weapons;

  const std::vector<engine::Handle<Weapon>>& Weapons() const { return weapons; }
  bool IsNull() const { return weapons.empty(); }

  void Start() override;
  void OnDestroy() override;

  // Binds the character, shows only the weapon in use and sets the animator's skill index.
  void Init();
  // One weapon tick, called by the behaviour that runs the character (not by the engine, so a
  // dead or frozen character's weapons stand still).
  void OnUpdate();
  void CleanUpWeapon();
  // The first gun in list order, null for none.
  RaycastWeapon* GetEquipGun() const;
  void SetFPSLayer(bool isPlayer);
  void SetDefaultLayer(bool isPlayer);
  // The attack frame of the holder's animation reached the weapon at `index`.
  void OnAttackFrame(int index);

  // Equips a weapon model: a copy of `weaponTemplate` under the character's weapon mount, put in
  // its hand pose, inserted at index 0 and made the one in use; OnChangeWeapon is raised. Returns
  // the new weapon user, null when the template builds no weapon.
  WeaponUser* EquipWeapon(const engine::Template& weaponTemplate);
  // The next weapon of the list comes into use (the one in use goes to the back, out of its
  // scope); OnChangeWeapon is raised. False, and nothing changes, with fewer than two weapons.
  bool SwitchWeapon();

 private:
  engine::Transform& WeaponMount() const;
  void SetSkillIndex(int skill) const;
  engine::Handle<Character> OwnCharacter() const;

  engine::EventToken changeWeaponToken_{};
};

}  // namespace hh
