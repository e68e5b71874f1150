#include "game/data_level.h"

namespace hh {

std::string DataLevel::ToString() const {
  return "level: " + std::to_string(level) + ", levelType: " + std::to_string(static_cast<int>(levelType)) +
         ", levelCountToBonus: " + std::to_string(levelCountToBonus) +
         ", bonusStepInterstitialIndex: " + std::to_string(bonusStepInterstitialIndex) +
         ", bonusLevelIndex: " + std::to_string(bonusLevelIndex) + ", displayLevel: " + std::to_string(displayLevel) +
         ", isKeyCollected: " + (isKeyCollected ? "True" : "False");
}

nlohmann::ordered_json DataLevel::ToJson() const {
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
  if (!json.is_object()) return false;
  DataLevel record;
  try {
    record.level = json.value("level", record.level);
    const int type = json.value("levelType", static_cast<int>(record.levelType));
    if (type < 0 || type > 2) return false;
    record.levelType = static_cast<LevelType>(type);
    record.levelCountToBonus = json.value("levelCountToBonus", record.levelCountToBonus);
    record.bonusStepInterstitialIndex = json.value("bonusStepInterstitialIndex", record.bonusStepInterstitialIndex);
    record.bonusLevelIndex = json.value("bonusLevelIndex", record.bonusLevelIndex);
    record.displayLevel = json.value("displayLevel", record.displayLevel);
    record.isKeyCollected = json.value("isKeyCollected", record.isKeyCollected);
  } catch (const nlohmann::json::exception&) {
    return false;  // a member of the wrong type
  }
  out = record;
  return true;
}

}  // namespace hh
