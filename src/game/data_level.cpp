/*
 * Turns the level record into readable text and JSON, and builds it again from JSON. ToJson and
 * FromJson share the same member names, so a rename has to be made in both or records already
 * stored no longer read back. FromJson gathers its values in a local record and hands it over only
 * when the reader reports no error.
 */
#include "game/data_level.h"

#include "engine/assets/json_reader.h"

namespace hh {

std::string DataLevel::ToString() const {
  return "level: " + std::to_string(level) + ", levelType: " + std::to_string(static_cast<int>(levelType)) +
         ", levelCountToBonus: " + std::to_string(levelCountToBonus) +
         ", bonusStepInterstitialIndex: " + std::to_string(bonusStepInterstitialIndex) +
         ", bonusLevelIndex: " + std::to_string(bonusLevelIndex) + ", displayLevel: " + std::to_string(displayLevel) +
         ", isKeyCollected: " + (isKeyCollected ? "True" : "False");
}

nlohmann::ordered_json DataLevel::ToJson() const {
  // An ordered_json keeps insertion order, where a plain json object would sort its keys by name.
  nlohmann::ordered_json j;
  j["level"] = level;
  j["levelType"] = static_cast<int>(levelType);
  j["levelCountToBonus"] = levelCountToBonus;
  j["bonusStepInterstitialIndex"] = bonusStepInterstitialIndex;
  j["bonusLevelIndex"] = bonusLevelIndex;
  j["displayLevel"] = displayLevel;
  j["isKeyCollected"] = isKeyCollected;
  return j;
}

bool DataLevel::FromJson(const nlohmann::json& json, DataLevel& out) {
  engine::JsonReader reader(json, "DataLevel");
  const engine::JsonObject root = reader.Root();
  DataLevel record;
  record.level = root.Int("level", record.level);
  // static_cast would take any integer, so the range is given to the reader; an enum value above 2
  // needs this bound raised.
  record.levelType = static_cast<LevelType>(root.Int("levelType", static_cast<int>(record.levelType), engine::Between(0, 2)));
  record.levelCountToBonus = root.Int("levelCountToBonus", record.levelCountToBonus);
  record.bonusStepInterstitialIndex = root.Int("bonusStepInterstitialIndex", record.bonusStepInterstitialIndex);
  record.bonusLevelIndex = root.Int("bonusLevelIndex", record.bonusLevelIndex);
  record.displayLevel = root.Int("displayLevel", record.displayLevel, engine::AtLeast(1));
  record.isKeyCollected = root.Bool("isKeyCollected", record.isKeyCollected);
  if (!reader.ok()) return false;
  out = record;
  return true;
}

}  // namespace hh
