#pragma once
// What weapons do to the world once a hit is decided, shared by every kind: the pass results
// they keep between the decision and the attack frame, the target tests, and the effects of a
// hit (blood, ragdoll, vibration, sounds).

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "progression/stats.h"

namespace engine {
class GameObject;
}

namespace hh {

class Character;

// The results of one detection pass. Cleared, not rebuilt, so a pass allocates nothing once the
// buffers have grown to the level's needs.
struct PassResults {
  std::vector<engine::Handle<Character>> Characters;
  std::vector<std::pair<engine::Handle<engine::GameObject>, engine::Vector3>> BreakableObjects;
  std::vector<engine::ObjectId> classified;

  void Clear();
  bool Empty() const { return Characters.empty() && BreakableObjects.empty(); }
  // False when `object` was classified already in this pass; else remembers it.
  bool MarkClassified(const engine::GameObject& object);
  void AddBreakable(engine::GameObject& object, const engine::Vector3& point);
};

namespace weapon_hits {
// Whether `target` may be taken by a pass at all: alive, can die, and not invisible unless the
// holder is attacking right now.
bool IsLiveTarget(const Character& holder, const Character& target);
// The Character on the root of `object`'s tree, when there is one.
Character* RootCharacter(const engine::GameObject& object);
// The upgrade value of one of the player's stats.
float PlayerStat(Stats::Type type);
bool IsPlayerVibrationOn();
void Vibrate(int milliseconds);
// lerp(50, 120, damage / max health) ms for the player, when vibration is on.
void VibrateForDamage(const Character& victim, float damage);
// Damage to the victim's health from `source` (the attacker's object).
void Damage(Character& victim, float damage, engine::GameObject& source);
void EmitCombat(Character& attacker, Character& victim);
// The blood effect at `position` looking along `forward`, optionally stuck to `parent`.
void SpawnBlood(const engine::Vector3& position, const engine::Vector3& forward, engine::GameObject* parent,
                float size = 1);
void PlayHitSound(Character& victim);
// The victim's ragdoll head (its root object when it has no ragdoll).
engine::GameObject& HeadOf(Character& victim);
void RagdollOn(Character& victim);
void PushHead(Character& victim, const engine::Vector3& impulse);
}  // namespace weapon_hits

}  // namespace hh
