#pragma once
// The names characters carry in a match. The player's is the one stored in the preferences
// ("You" until set); each computer character keeps the bot name it first drew, and no two of
// them share one. The registry is cleared when a level manager starts. The bot names are a
// list of the progression layer, above this one, which hands it over through a hook
// (progression/core_hooks.cpp).

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace hh {

class NameUtil {
 public:
  static constexpr const char* PLAYER_NAME_KEY = "_PlayerName";
  static constexpr const char* DEFAULT_PLAYER_NAME = "You";

  static void Init() { characterName.clear(); }
  // `character` names the character's object (its instance id).
  static std::string GetName(engine::ObjectId character, bool isPlayer);
  static std::string GetPlayerName();
  static void SetPlayerName(const std::string& name);
  // The names computer characters draw from; the list must outlive every draw.
  static void SetBotNames(std::span<const std::string_view> names) { botNames = names; }

 private:
  static bool IsTaken(const std::string& name);

  // Few characters per match: a list keeps the lookups simple and the order fixed.
  static inline std::vector<std::pair<engine::ObjectId, std::string>> characterName;
  static inline std::span<const std::string_view> botNames;
};

}  // namespace hh
