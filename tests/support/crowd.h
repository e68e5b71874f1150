#pragma once
// Fills a running match up to a head count with computer characters of mixed roles, placed,
// armed and given their behaviour machines the way the level does it for its own: the crowded
// match that the steady-state test and the match bench both play.

#include "characters/character.h"
#include "core/types.h"
#include "engine/core/random.h"
#include "game/characters_container.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/rules/combat_director.h"

namespace testing_support {

// The roles added beyond the level's own characters, in turn.
inline constexpr hh::Role kCrowdRoles[] = {hh::Role::Human, hh::Role::Human, hh::Role::Kira, hh::Role::Human,
                                           hh::Role::Rixa,  hh::Role::Human, hh::Role::Vora, hh::Role::Fyra};

inline void AddToCrowd(hh::LevelManager& level, hh::Role role) {
  hh::Character* c = hh::GameManager::Instance()->characterPool->GetCharacter(role, false);
  if (!c) return;
  const engine::Vector2 spot = engine::Random::insideUnitCircle() * (level.mapSize / 2);
  level.SetUpCharacter(*c, level.mapCenter + engine::Vector3(spot.x, 0, spot.y));
  c->SetRole(role);
  level.characters.emplace_back(c);
  hh::CombatDirector* director = level.combatDirector.Get();
  if (!director) return;
  const engine::Template* weapon = director->ChooseWeapon(role);
  if (!weapon || !director->SetupCharacterWeapon(*weapon, *c)) director->SetCharacterFSM(false, *c);
}

inline void FillCrowd(hh::LevelManager& level, int headCount) {
  for (int i = static_cast<int>(level.characters.size()); i < headCount; ++i) AddToCrowd(level, kCrowdRoles[i % 8]);
  level.CountCharacters();
}

// Nobody can die. Protection windows that end hand a character its mortality back, so this is
// said again before every frame.
inline void KeepUndying(hh::LevelManager& level) {
  for (const auto& c : level.characters) {
    if (c) c->CanDie = false;
  }
}

}  // namespace testing_support
