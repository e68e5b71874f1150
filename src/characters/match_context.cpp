#include "characters/match_context.h"

#include "characters/character.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

std::optional<RoleData> MatchContext::RoleDataOf(Role role) {
  (void)role;
  return std::nullopt;
}

bool MatchContext::CanAIAttack() { return true; }

Role MatchContext::PlayerRole(Role fallback) { return fallback; }

float MatchContext::AISpeedPercent() { return 0; }

float MatchContext::PlayerBonusSpeed() { return 0; }

bool MatchContext::IsAllyOfPlayer(const Character& character) {
  (void)character;
  return true;
}

}  // namespace hh
