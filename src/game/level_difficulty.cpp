/*
 * Reads a difficulty table from JSON and works out its values for a level number. FromJson fills a
 * local table through ReadStats and copies it out only when both parts were accepted; GetValue
 * applies growth and cap each time it is asked.
 */
#include "game/level_difficulty.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/assets/json_reader.h"

#include "game/game_manager.h"

namespace hh {

namespace {
bool ReadStats(const nlohmann::json& json, const char* member, LevelStats& out, std::string& error) {
  const auto it = json.find(member);
  if (it == json.end()) return true;  // keeps the zero table
  if (!it->is_object()) {
    error = std::string(member) + ": expected {\"value\", \"increasingValue\", \"maxValue\"}";
    return false;
  }
  // A time or a speed below zero means nothing; the growth per level may run either way.
  const std::pair<const char*, float LevelStats::*> fields[] = {
      {"value", &LevelStats::value}, {"increasingValue", &LevelStats::increasingValue}, {"maxValue", &LevelStats::maxValue}};
  for (const auto& [name, field] : fields) {
    const auto value = it->find(name);
    // A number left out stays 0, which matters for maxValue: with value 8 and no maxValue,
    // GetValue returns min(8, 0) = 0.
    if (value == it->end()) continue;
    std::string expected;
    const engine::Range range = field == &LevelStats::increasingValue ? engine::Range{} : engine::AtLeast(0);
    const std::optional<float> read = engine::json_check::Float(*value, range, expected);
    if (!read) {
      error = std::string(member) + "." + name + ": " + expected;
      return false;
    }
    // A later failure can leave this half filled, which is why FromJson passes its local table.
    out.*field = *read;
  }
  return true;
}
}  // namespace

float LevelStats::GetValue(int level) const {
  // With value 8, increasingValue 0.25 and maxValue 14, level 5 gives 8 + 0.25 × 4 = 9, level 25
  // reaches 14 and later levels stay there.
  return std::min(value + increasingValue * static_cast<float>(std::max(level, 1) - 1), maxValue);
}

float LevelStats::GetValue() const {
  const GameManager* game = GameManager::Instance();
  // Without a game manager the value is that of level 1.
  return GetValue(game ? game->dataLevel.displayLevel : 1);
}

bool LevelDifficulty::FromJson(const nlohmann::json& json, LevelDifficulty& out, std::string& error) {
  if (!json.is_object()) {
    error = "expected {\"weaponSpawnTime\": {...}, \"aiSpeed\": {...}}";
    return false;
  }
  LevelDifficulty table;
  if (!ReadStats(json, "weaponSpawnTime", table.weaponSpawnTime, error)) return false;
  if (!ReadStats(json, "aiSpeed", table.aiSpeed, error)) return false;
  out = table;
  return true;
}

}  // namespace hh
