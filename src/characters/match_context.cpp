/*
 * Answers a character's questions about its match by fetching the level manager anew on each call,
 * so answers follow the level as it changes. RoleDataOf instead indexes a table that does not
 * depend on the level.
 */
#include "characters/match_context.h"

#include "characters/character.h"
#include "core/enum_uti.h"
#include "game/level_manager.h"
#include "game/rules/rules_manager.h"
#include "game/world_api.h"

namespace hh {

std::optional<RoleData> MatchContext::RoleDataOf(Role role) {
  const std::vector<RoleData>& table = RoleData::Table();
  const int index = static_cast<int>(role);
  // The enum value is the row number, so the table must keep the order of Role. With 5 rows, 0 to
  // 4 are accepted, while -1 and 5 give nothing.
  if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
  return table[static_cast<size_t>(index)];
}

bool MatchContext::CanAIAttack() {
  const LevelManager* level = LevelManager::Instance();
  return !level || level->canAIAttack;
}

Role MatchContext::PlayerRole(Role fallback) {
  const LevelManager* level = LevelManager::Instance();
  return level ? level->playerRole : fallback;
}

float MatchContext::AISpeedPercent() {
  const LevelManager* level = LevelManager::Instance();
  return level ? level->levelDifficulty.AISpeed() : 0.0f;
}

float MatchContext::PlayerBonusSpeed() {
  const LevelManager* level = LevelManager::Instance();
  const WorldAPI* world = level ? level->worldAPI.Get() : nullptr;
  return world ? world->PlayerBonusSpeed : 0.0f;
}

bool MatchContext::IsAllyOfPlayer(const Character& character) {
  const LevelManager* level = LevelManager::Instance();
  if (!level) return true;
  const Character* player = level->Player();
  // Compared by address before the rules are asked, so the player is its own ally even before
  // rules exist.
  if (player == &character) return true;
  if (player && level->rulesManager) return level->IsAlly(character, *player);
  // Before the rules are in place the sides are the plain ones.
  return EnumUti::IsHuman(character.role) == EnumUti::IsHuman(level->playerRole);
}

}  // namespace hh
