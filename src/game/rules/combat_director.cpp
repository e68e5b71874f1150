/*
 * Arms the characters of a level and gives each the state machine that fits its weapon and role.
 * The weapon lists are filled by template name when the level data is read. Init then walks the
 * characters, picks a weapon, equips it and lets the result decide the state machine, so both the
 * lists and the characters must be there before it is called. Later weapon changes arrive through
 * the event broker and redo only the state machine step.
 */
#include "game/rules/combat_director.h"

#include <string>

#include "characters/character.h"
#include "characters/fsm/character_fsm.h"
#include "core/event_broker.h"
#include "core/list_ulti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {
// Appends in file order. A name without a template takes no slot, so the entries after it move up
// one, which matters for MonsterWeapons because it is read by position.
void ReadTemplates(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
                   const char* field, std::vector<const engine::Template*>& out) {
  for (const std::string& name : context.Strings(object, fields, field)) {
    const engine::Template* found = context.engine().templates().Find(name);
    // A missing weapon leaves the level playable: its characters go unarmed.
    if (found) {
      out.push_back(found);
    } else {
      engine::Log::Problem(context.file() + ": object '" + object.name + "', field '" + field +
                           "': no template named '" + name + "'");
    }
  }
}

engine::ComponentReaderRegistration reader("CombatDirector", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  auto& director = object.AddComponent<CombatDirector>();
  ReadTemplates(context, object, fields, "HumanWeapons", director.HumanWeapons);
  ReadTemplates(context, object, fields, "MonsterWeapons", director.MonsterWeapons);
  ReadTemplates(context, object, fields, "LaserWeapons", director.LaserWeapons);
  ReadTemplates(context, object, fields, "FireballWeapons", director.FireballWeapons);
  std::vector<const engine::Template*> player;
  ReadTemplates(context, object, fields, "PlayerWeaponUser", player);
  // The field is read as a list, but only its first template counts.
  if (!player.empty()) director.PlayerWeaponUser = player.front();
});

const engine::Template* Pick(const std::vector<const engine::Template*>& list, const char* name) {
  if (list.empty()) {
    engine::Log::Warning(std::string("CombatDirector: ") + name + " is empty; the character goes unarmed");
    return nullptr;
  }
  return ListUlti::GetRandom(list);
}

// Unlike Pick, this takes a fixed position, and a list that is too short yields no weapon rather
// than another role's.
const engine::Template* At(const std::vector<const engine::Template*>& list, size_t index, const char* name) {
  if (index >= list.size()) {
    engine::Log::Warning(std::string("CombatDirector: ") + name + " has no weapon " + std::to_string(index));
    return nullptr;
  }
  return list[index];
}
}  // namespace

void CombatDirector::Start() {
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  // The listener holds a handle, not a bare pointer, so an event that comes after the director is
  // gone does nothing.
  engine::Handle<CombatDirector> self(this);
  changeWeaponToken_ = broker->OnChangeWeapon.AddListener([self](WeaponUser& weapon, Character& character) {
    if (CombatDirector* director = self.Get()) director->OnChangeWeapon(weapon, character);
  });
}

void CombatDirector::OnDestroy() {
  if (EventBroker* broker = EventBroker::Instance()) broker->OnChangeWeapon.RemoveListener(changeWeaponToken_);
}

const engine::Template* CombatDirector::ChooseWeapon(Role role) const {
  switch (role) {
    case Role::Human: return Pick(HumanWeapons, "HumanWeapons");
    // Kira and Rixa share one list by position: entry 0 is Kira's, entry 1 Rixa's.
    case Role::Kira: return At(MonsterWeapons, 0, "MonsterWeapons");
    case Role::Rixa: return At(MonsterWeapons, 1, "MonsterWeapons");
    case Role::Fyra: return Pick(LaserWeapons, "LaserWeapons");
    case Role::Vora: return Pick(FireballWeapons, "FireballWeapons");
    case Role::GiantCamera:
    case Role::GiantToilet: return nullptr;
  }
  // Reached only by a value outside the listed roles.
  return nullptr;
}

void CombatDirector::Init() {
  LevelManager* level = LevelManager::Instance();
  if (!level) return;
  for (const auto& handle : level->characters) {
    Character* character = handle.Get();
    if (!character) continue;
    const bool weaponless = character->role == Role::GiantCamera || character->role == Role::GiantToilet;
    // A player with a remembered weapon keeps it whatever the role, unless the role is one of the
    // two giants, which carry none.
    const bool keepsPlayerWeapon = character->isPlayer && PlayerWeaponUser && !weaponless;
    const engine::Template* weapon = keepsPlayerWeapon ? PlayerWeaponUser : ChooseWeapon(character->role);
    const WeaponUser* equipped = weapon ? SetupCharacterWeapon(*weapon, *character) : nullptr;
    // A character left without a weapon counts as no gunner, so an unarmed computer human gets the
    // melee state machine.
    SetCharacterFSM(equipped && equipped->IsGunner(), *character);
    // Remembers the player's weapon, so another Init equips the same one instead of drawing again.
    // A giant player stores null here, and the next Init then chooses by role.
    if (character->isPlayer) PlayerWeaponUser = weapon;
  }
}

// The player's state machine depends on neither role nor weapon. For the others the gunner flag
// matters only to humans; the remaining roles are settled by the role alone.
void CombatDirector::SetCharacterFSM(bool gunner, Character& character) {
  if (character.isPlayer) {
    character.characterFSM = CharacterFSM::GetFSMForPlayer(character);
    return;
  }
  switch (character.role) {
    case Role::Human:
      character.characterFSM = gunner ? CharacterFSM::GetFSMForGunner(character) : CharacterFSM::GetFSMForMeelee(character);
      return;
    case Role::Kira:
    case Role::Rixa: character.characterFSM = CharacterFSM::GetFSMForEvil(character); return;
    case Role::Vora:
    case Role::Fyra:
    case Role::GiantCamera:
    case Role::GiantToilet: character.characterFSM = CharacterFSM::GetFSMForRangeEvil(character); return;
  }
}

WeaponUser* CombatDirector::SetupCharacterWeapon(const engine::Template& weapon, Character& character) {
  // The character's own Start may not have run yet (it was spawned this frame): look the
  // manager up on the object rather than through the character.
  auto* weapons = character.gameObject().GetComponentInChildren<CharacterWeaponManager>(true);
  if (!weapons) {
    engine::Log::Warning("CombatDirector: " + character.name() + " has no CharacterWeaponManager to hold " + weapon.name());
    return nullptr;
  }
  return weapons->EquipWeapon(weapon);
}

// The weapon is already changed when this runs, so nothing is equipped here. The state machine is
// assigned anew even if the new weapon is of the same kind.
void CombatDirector::OnChangeWeapon(WeaponUser& weaponUser, Character& character) {
  SetCharacterFSM(weaponUser.IsGunner(), character);
}

}  // namespace hh
