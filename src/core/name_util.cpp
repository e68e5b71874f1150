/*
 * Gives characters their names: the player's comes from the preferences, the others' from a random
 * draw that is recorded per object id. SetBotNames has to run before the first draw.
 */
#include "core/name_util.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace hh {

std::string NameUtil::GetPlayerName() { return engine::Prefs::GetString(PLAYER_NAME_KEY, DEFAULT_PLAYER_NAME); }

void NameUtil::SetPlayerName(const std::string& name) { engine::Prefs::SetString(PLAYER_NAME_KEY, name); }

bool NameUtil::IsTaken(const std::string& name) {
  return std::any_of(characterName.begin(), characterName.end(), [&](const auto& entry) { return entry.second == name; });
}

std::string NameUtil::GetName(engine::ObjectId character, bool isPlayer) {
  if (isPlayer) return GetPlayerName();
  for (const auto& [id, name] : characterName) {
    if (id == character) return name;
  }
  const std::span<const std::string_view> names = botNames;
  // Nothing is recorded here, so the same character can still draw a name once a list has been
  // set.
  if (names.empty()) {
    engine::Log::Warning("NameUtil: no bot names to draw from; the character goes unnamed");
    return {};
  }
  auto draw = [&] { return std::string(names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]); };
  // Redrawing ends only if the listed names are distinct: with 3 names and 2 recorded one is free,
  // while with 3 recorded the first draw stands.
  std::string name = draw();
  // With every name given out, redrawing would never end; a shared name is the lesser harm.
  if (characterName.size() >= names.size()) {
    engine::Log::Warning("NameUtil: more computer characters than bot names; names repeat");
  } else {
    while (IsTaken(name)) name = draw();
  }
  characterName.emplace_back(character, name);
  return name;
}

}  // namespace hh
