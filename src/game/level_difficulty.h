#pragma once
// A level's difficulty table: values that grow with the player's level number up to a cap. The
// game manager holds one table for a human-side player and one for a monster-side player; a
// level may override both with its own.
//
//   { "weaponSpawnTime": { "value": 8, "increasingValue": 0.25, "maxValue": 14 },
//     "aiSpeed":         { "value": 3.4, "increasingValue": 0.05, "maxValue": 4.6 } }

#include <string>

#include <nlohmann/json.hpp>

namespace hh {

struct LevelStats {
  float value = 0;
  float increasingValue = 0;
  float maxValue = 0;

  // min(value + increasingValue × (max(level, 1) − 1), maxValue).
  float GetValue(int level) const;
  // The same at the player's display level.
  float GetValue() const;
};

struct LevelDifficulty {
  LevelStats weaponSpawnTime;
  LevelStats aiSpeed;

  float WeaponSpawnTime() const { return weaponSpawnTime.GetValue(); }
  float AISpeed() const { return aiSpeed.GetValue(); }

  // False, with `error` naming the member, when `json` is not such a table.
  static bool FromJson(const nlohmann::json& json, LevelDifficulty& out, std::string& error);
};

}  // namespace hh
