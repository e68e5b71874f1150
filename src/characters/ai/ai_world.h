#pragma once
// What the computer characters' behaviours read of the match around them: the level's
// characters in list order, who is whose ally, and the gun a character holds. Kept in one place
// so the behaviours read like their rules and a test can stage a small match.

#include <span>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace hh {

class Character;

namespace ai {

// The level's characters in list order (the player first); none outside a match. A slot whose
// character is gone reads null.
std::span<const engine::Handle<Character>> LevelCharacters();
Character* LevelPlayer();

// The first character of the level list that `accept` takes, or null. No allocation.
template <class Accept>
Character* FindLevelCharacter(Accept&& accept) {
  for (const engine::Handle<Character>& slot : LevelCharacters()) {
    Character* candidate = slot.Get();
    if (candidate && accept(*candidate)) return candidate;
  }
  return nullptr;
}

// By the level's rules; false when the level has no rules object.
bool AreAllies(Character& a, Character& b);

// Exactly one of the two is on the human side.
bool AreOnOtherSides(const Character& a, const Character& b);

// The target's collected detection reducer.
float DetectReducer(const Character& target);

// The gun a character holds (the first gun of its weapon list), read for the gunner's rules.
struct GunReading {
  int bullets = 0;
  int capacity = 0;
  float range = 0;
};
bool ReadEquippedGun(Character& holder, GunReading& reading);
void ReloadEquippedGun(Character& holder);

// Turns the character (about every axis, so the look includes height) towards `target` by at
// most its role's turning speed this frame.
void TurnTowards(Character& character, const engine::Vector3& target);

}  // namespace ai
}  // namespace hh
