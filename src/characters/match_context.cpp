#include "characters/match_context.h"

#include "characters/character.h"
#include "core/enum_uti.h"
#include "game/level_manager.h"

namespace hh {

std::optional<RoleData> MatchContext::RoleDataOf(Role role) {
  const std::vector<RoleData>& table = RoleData::Table();
  const int index = static_cast<int>(role);
  if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
  return table[static_cast<size_t>(index)];
}

bool MatchContext::CanAIAttack() { return true; }

Role MatchContext::PlayerRole(Role fallback) {
  const LevelManager* level = LevelManager::Instance();
  return level ? level->playerRole : fallback;
}

float MatchContext::AISpeedPercent() { return 0; }

float MatchContext::PlayerBonusSpeed() { return 0; }

bool MatchContext::IsAllyOfPlayer(const Character& character) {
  const LevelManager* level = LevelManager::Instance();
  if (!level) return true;
  return EnumUti::IsHuman(character.role) == EnumUti::IsHuman(level->playerRole);
}

}  // namespace hh
