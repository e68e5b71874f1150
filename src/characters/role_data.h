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

#include "core/types.h"
#include "engine/assets/json_reader.h"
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

  // The fastest a role may run, in metres a second (the shipped roles run 5 to 7): beyond it a
  // character crosses a level in a frame.
  static constexpr float MAX_SPEED = 100;

  // Reads the fields `record` has into `out`; a field of the wrong type or out of range is an
  // error of the record's reader and leaves that field as it was.
  static void Read(const engine::JsonObject& record, RoleData& out);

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
