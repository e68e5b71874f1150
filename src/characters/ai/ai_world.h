#pragma once
// What the computer characters' behaviours read of the match around them: the level's
// characters in list order, who is whose ally, and the gun a character holds. Kept in one place
// so the behaviours read like their rules and a test can stage a small match.

#include "engine/math/math.h"

namespace hh {

class Character;

namespace ai {

// The level's characters in list order (the player first); none outside a match.
int LevelCharacterCount();
Character* LevelCharacterAt(int index);  // null for a slot whose character is gone
Character* LevelPlayer();

// The first living character of the level list that `accept` takes, or null. No allocation.
template <class Accept>
Character* FindLevelCharacter(Accept&& accept) {
  const int count = LevelCharacterCount();
  for (int i = 0; i < count; ++i) {
    Character* candidate = LevelCharacterAt(i);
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
