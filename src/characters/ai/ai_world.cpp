/*
 * Gives the character behaviours small queries and actions on the current level, a held gun and a
 * body's rotation. Each lookup tolerates a missing level, collector, weapon manager or gun by
 * returning an empty, null, false or zero answer, so callers need no checks of their own for
 * these.
 */
#include "characters/ai/ai_world.h"

#include "characters/character.h"
#include "characters/role_data.h"
#include "collectibles/collector.h"
#include "core/enum_uti.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/level_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/raycast_weapon.h"

namespace hh::ai {

// The span looks into the level's own list without copying it, so it should be used at once and
// not stored across frames.
std::span<const engine::Handle<Character>> LevelCharacters() {
  const LevelManager* level = LevelManager::Instance();
  if (!level) return {};
  return level->characters;
}

Character* LevelPlayer() {
  const LevelManager* level = LevelManager::Instance();
  return level ? level->player.Get() : nullptr;
}

bool AreAllies(Character& a, Character& b) {
  const LevelManager* level = LevelManager::Instance();
  return level && level->IsAlly(a, b);
}

bool AreOnOtherSides(const Character& a, const Character& b) { return EnumUti::IsHuman(a.role) != EnumUti::IsHuman(b.role); }

// Callers subtract this from a hearing radius, so 0, the value without a collector, leaves the
// radius whole.
float DetectReducer(const Character& target) {
  return target.collector ? target.collector->GetResource(CollectibleType::ReduceDetectRange) : 0;
}

// On false the reading is left untouched, so look at the result before using it. A gun without
// range data reports a range of 0.
bool ReadEquippedGun(Character& holder, GunReading& reading) {
  CharacterWeaponManager* weapons = holder.WeaponManager();
  const RaycastWeapon* gun = weapons ? weapons->GetEquipGun() : nullptr;
  if (!gun) return false;
  reading.bullets = gun->CurrentBulletCount;
  reading.capacity = gun->MaxBulletCount;
  reading.range = gun->rangeData ? gun->rangeData->Range : 0;
  return true;
}

void ReloadEquippedGun(Character& holder) {
  CharacterWeaponManager* weapons = holder.WeaponManager();
  if (RaycastWeapon* gun = weapons ? weapons->GetEquipGun() : nullptr) gun->ReloadMagazine(0);
}

void TurnTowards(Character& character, const engine::Vector3& target) {
  engine::Transform& body = character.transform();
  const engine::Vector3 look = target - body.position();
  // A target at the character's own position gives no direction to look in, so the rotation stays
  // as it is.
  if (engine::SqrMagnitude(look) == 0) return;
  // Scaling by the frame time keeps the turn rate independent of the frame rate: 180 degrees per
  // second over 0.02 s allows 3.6 degrees. Without role data the limit is 0.
  const float degreesPerSecond = character.dataRole ? character.dataRole->TurningSpeed() : 0;
  body.SetRotation(engine::RotateTowards(body.rotation(), engine::LookRotation(look),
                                         degreesPerSecond * engine::Time::deltaTime()));
}

}  // namespace hh::ai
