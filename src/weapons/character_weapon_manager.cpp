/*
 * Keeps the list of weapons a character holds, with the entry at index 0 as the one in use.
 * Equipping and switching both edit the list first, then run Init to show the new front weapon and
 * set the holder's skill animation, and raise the weapon change event last, so listeners find the
 * change complete. The manager listens to that event too and puts its own weapons on the FPS layer
 * again when they belong to the player. Ticks, clean-up and attack frames from the character are
 * passed on to the weapons.
 */
#include "weapons/character_weapon_manager.h"

#include <algorithm>

#include "characters/character.h"
#include "core/event_broker.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "weapons/preset_positioner.h"
#include "weapons/raycast_weapon.h"
#include "weapons/weapon.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {
// The object weapon models hang from; the character's root when its template names none.
constexpr const char* WEAPON_MOUNT = "WeaponMount";

engine::ComponentReaderRegistration reader("CharacterWeaponManager",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<CharacterWeaponManager>();
                                           });
}  // namespace

void CharacterWeaponManager::Start() {
  if (EventBroker* broker = EventBroker::Instance()) {
    engine::Handle<CharacterWeaponManager> self(this);
    // The listener captures a handle instead of this, so a call that comes when the manager no
    // longer resolves does nothing. The event names the character that changed, and changes of
    // other characters are ignored.
    changeWeaponToken_ = broker->OnChangeWeapon.AddListener([self](WeaponUser&, Character& changed) {
      CharacterWeaponManager* manager = self.Get();
      if (manager && manager->character.Get() == &changed && changed.isPlayer) manager->SetFPSLayer(true);
    });
  }
  Init();
}

void CharacterWeaponManager::OnDestroy() {
  if (EventBroker* broker = EventBroker::Instance()) broker->OnChangeWeapon.RemoveListener(changeWeaponToken_);
}

void CharacterWeaponManager::Init() {
  character = gameObject().GetComponentInParent<Character>();
  Character* holder = character.Get();
  if (holder && holder->isPlayer) SetFPSLayer(true);
  // Entries that no longer resolve must go first: the loop and the Data read below use the handles
  // without a null check.
  std::erase_if(weapons, [](const engine::Handle<Weapon>& w) { return !w; });
  if (weapons.empty()) {
    SetSkillIndex(0);
    return;
  }
  for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->gameObject().SetActive(i == 0);
  const WeaponData* data = weapons[0]->Data;
  SetSkillIndex(data ? data->SkillAnimation : 0);
}

void CharacterWeaponManager::SetSkillIndex(int skill) const {
  Character* holder = character.Get();
  engine::Animator* animator = holder ? holder->aliveAnimator.Get() : nullptr;
  if (animator) animator->SetInteger("Skill", skill);
}

void CharacterWeaponManager::OnUpdate() {
  // Indexing the live list: a weapon may equip another mid-pass (a pickup), which then waits a frame.
  for (size_t i = 0; i < weapons.size(); ++i) {
    // If A at index 0 equips B during its tick, the list becomes [B, A] and the next step meets A
    // again at index 1. Init has made A inactive by then, so the active test keeps it from running
    // twice.
    Weapon* weapon = weapons[i].Get();
    if (weapon && weapon->gameObject().activeInHierarchy()) weapon->OnUpdate();
  }
}

void CharacterWeaponManager::CleanUpWeapon() {
  for (size_t i = 0; i < weapons.size(); ++i) {
    if (Weapon* weapon = weapons[i].Get()) weapon->CleanUp();
  }
}

RaycastWeapon* CharacterWeaponManager::GetEquipGun() const {
  // The search covers the whole list, so the gun found need not be the weapon in use: with a bat
  // at 0 and a gun at 1, the gun is returned.
  for (const auto& handle : weapons) {
    if (auto* gun = dynamic_cast<RaycastWeapon*>(handle.Get())) return gun;
  }
  return nullptr;
}

void CharacterWeaponManager::SetFPSLayer(bool isPlayer) {
  for (size_t i = weapons.size(); i-- > 0;) {
    Weapon* weapon = weapons[i].Get();
    if (WeaponUser* user = weapon ? weapon->User() : nullptr) user->SetFPSLayer(isPlayer);
  }
}

void CharacterWeaponManager::SetDefaultLayer(bool isPlayer) {
  for (size_t i = 0; i < weapons.size(); ++i) {
    Weapon* weapon = weapons[i].Get();
    if (WeaponUser* user = weapon ? weapon->User() : nullptr) user->SetDefaultLayer(isPlayer);
  }
}

void CharacterWeaponManager::OnAttackFrame(int index) {
  if (index < 0 || static_cast<size_t>(index) >= weapons.size()) return;
  if (Weapon* weapon = weapons[static_cast<size_t>(index)].Get()) weapon->OnAttackFrame();
}

engine::Transform& CharacterWeaponManager::WeaponMount() const {
  Character* holder = character.Get();
  engine::Transform& root = holder ? holder->transform() : transform();
  engine::Transform* mount = root.Find(WEAPON_MOUNT);
  return mount ? *mount : root;
}

WeaponUser* CharacterWeaponManager::EquipWeapon(const engine::Template& weaponTemplate) {
  // The character may still be unbound here if Start has not run, and WeaponMount needs it to
  // search the character's own hierarchy.
  if (!character) character = gameObject().GetComponentInParent<Character>();
  engine::Transform& mount = WeaponMount();
  engine::GameObject& copy = gameObject().engine().Instantiate(weaponTemplate, mount.position(), mount.rotation(), &mount);
  Weapon* weapon = copy.GetComponentInChildren<Weapon>(true);
  WeaponUser* user = copy.GetComponentInChildren<WeaponUser>(true);
  // The list has not been touched yet, so a template that fails here leaves the current weapon in
  // use.
  if (!weapon || !user) {
    engine::Log::Problem("EquipWeapon: template '" + weaponTemplate.name() + "' carries no weapon and model");
    gameObject().engine().Destroy(copy);
    return nullptr;
  }
  if (PresetPositioner* pose = user->presetPositioner.Get()) {
    pose->canSet = true;
    pose->ApplyPreset();
  }
  weapon->character = character;
  // With [bat, gun], a new sword gives [sword, bat, gun], and Init then deactivates the bat.
  weapons.insert(weapons.begin(), engine::Handle<Weapon>(weapon));
  Init();
  Character* holder = character.Get();
  if (EventBroker* broker = EventBroker::Instance(); broker && holder) broker->EmitPlayerChangeWeaponEvent(*user, *holder);
  return user;
}

bool CharacterWeaponManager::SwitchWeapon() {
  // Pruning comes before the count, so a dead entry cannot pass for a second weapon.
  std::erase_if(weapons, [](const engine::Handle<Weapon>& w) { return !w; });
  if (weapons.size() < 2) return false;
  WeaponUser* previous = weapons.front()->User();
  if (PresetPositioner* pose = previous ? previous->presetPositioner.Get() : nullptr) pose->Reset();
  // [A, B, C] becomes [B, C, A], so three switches bring A back to the front.
  std::rotate(weapons.begin(), weapons.begin() + 1, weapons.end());
  Init();
  Character* holder = character.Get();
  WeaponUser* user = weapons.front()->User();
  if (EventBroker* broker = EventBroker::Instance(); broker && holder && user) {
    broker->EmitPlayerChangeWeaponEvent(*user, *holder);
  }
  return true;
}

}  // namespace hh
