#pragma once
// The tuning of one role: how fast its characters run and turn, how much they can take, how far
// they hear. One record per role, read from content/data/RoleData.json and held by the game
// manager indexed by Role value:
//
//   { "Human": { "color": [r, g, b, a], "speed": 5.5, "turningSpeed": 540, "maxHP": 100,
//                "hearingRadius": 9, "CoolDownInterval": 0.8 }, "Kira": { ... }, ... }

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/types.h"
#include "engine/math/math.h"

namespace hh {

class RoleData {
 public:
  static constexpr const char* DATA_FILE = "RoleData";

  virtual ~RoleData() = default;

  engine::Vector4 color{1, 1, 1, 1};
  float speed = 5;
  float turningSpeed = 360;
  float maxHP = 100;
  float hearingRadius = 10;
  float coolDownInterval = 1;

  engine::Vector4 Color() const { return color; }
  float Speed() const { return speed; }
  float TurningSpeed() const { return turningSpeed; }
  float HearingRadius() const { return hearingRadius; }
  float MaxHP() const { return maxHP; }
  virtual float CoolDownInterval() const { return coolDownInterval; }

  // Reads one record; false (with `error` naming the field) when a field is malformed.
  static bool FromJson(const nlohmann::json& json, RoleData& out, std::string& error);

  // One record per role, indexed by Role value. A missing or malformed file, or a role the file
  // lacks or gets wrong, is reported and that role keeps the defaults above, so a match can
  // still be played.
  static std::vector<RoleData> LoadTable(const std::filesystem::path& file);
  // The table of the game's content (content/data/RoleData.json).
  static std::vector<RoleData> LoadTable();
  // The game's table, read on first use and again whenever the content root has changed since.
  static const std::vector<RoleData>& Table();
};

}  // namespace hh
