#pragma once
// What a character asks of the match it plays in: its role's tuning, whether computer
// characters may attack, the level's speed settings and who is on the player's side. Each
// answer has the value a character uses when there is no level (a character in the lobby, a
// tool, a test without a match).

#include <optional>

#include "characters/role_data.h"
#include "core/types.h"

namespace hh {

class Character;

class MatchContext {
 public:
  // The game's tuning record for `role` (RoleData::Table()); nothing for a value outside the enum.
  static std::optional<RoleData> RoleDataOf(Role role);
  // The level's canAIAttack; true without a level.
  static bool CanAIAttack();
  // The role the level fixed for the player; `fallback` without a level.
  static Role PlayerRole(Role fallback);
  // The level difficulty's AI speed, in percent; 0 without a level.
  static float AISpeedPercent();
  // The level's bonus speed for the player (its world settings); 0 without them.
  static float PlayerBonusSpeed();
  // Whether `character` is on the player's side: the level's rules say so; before there are
  // rules, the side of the level's player role; true without a level (so no level speed-up
  // applies).
  static bool IsAllyOfPlayer(const Character& character);
};

}  // namespace hh
