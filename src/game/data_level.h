#pragma once
// The player's level record: which scene to play next and the player's level number. Stored as
// JSON under "DataLevel"; member order is the stored order.

#include <string>

#include <nlohmann/json.hpp>

#include "core/types.h"

namespace hh {

struct DataLevel {
  int level = 1;  // scene number to play; 0 or less: the next load chooses
  LevelType levelType = LevelType::Tutorial;
  int levelCountToBonus = -1;
  int bonusStepInterstitialIndex = -1;
  int bonusLevelIndex = 0;
  int displayLevel = 1;  // the player's level number
  bool isKeyCollected = false;

  std::string ToString() const;
  nlohmann::ordered_json ToJson() const;
  // False when `json` is not a level record; `out` is then left as it was.
  static bool FromJson(const nlohmann::json& json, DataLevel& out);
};

}  // namespace hh
