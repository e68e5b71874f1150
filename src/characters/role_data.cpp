#include "characters/role_data.h"

#include <cmath>

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/scene_view/view_fields.h"

namespace hh {

namespace {
// A non-negative finite number in `field`, when present.
bool ReadNumber(const nlohmann::json& json, const char* field, float& out, std::string& error) {
  auto it = json.find(field);
  if (it == json.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
    error = std::string("field '") + field + "' must be a number of at least 0";
    return false;
  }
  out = it->get<float>();
  return true;
}
}  // namespace

bool RoleData::FromJson(const nlohmann::json& json, RoleData& out, std::string& error) {
  if (!json.is_object()) {
    error = "a role's data must be an object";
    return false;
  }
  RoleData parsed;
  if (auto it = json.find("color"); it != json.end() && !engine::ParseColor(*it, parsed.color)) {
    error = "field 'color' must be [r, g, b(, a)] in 0..1";
    return false;
  }
  const bool ok = ReadNumber(json, "speed", parsed.speed, error) &&
                  ReadNumber(json, "turningSpeed", parsed.turningSpeed, error) &&
                  ReadNumber(json, "maxHP", parsed.maxHP, error) &&
                  ReadNumber(json, "hearingRadius", parsed.hearingRadius, error) &&
                  ReadNumber(json, "CoolDownInterval", parsed.coolDownInterval, error);
  if (!ok) return false;
  out = parsed;
  return true;
}

std::vector<RoleData> RoleData::LoadTable(const std::filesystem::path& file) {
  std::vector<RoleData> table(ROLE_COUNT);
  std::string error;
  const std::optional<engine::Json> json = engine::Content::ReadJson(file, error);
  if (!json || !json->is_object()) {
    engine::Log::Problem(json ? file.string() + ": expected an object of role data by role name"
                              : error + "; every role uses default tuning");
    return table;
  }
  for (int i = 0; i < ROLE_COUNT; ++i) {
    const char* name = RoleName(static_cast<Role>(i));
    auto it = json->find(name);
    if (it == json->end()) {
      engine::Log::Problem(file.string() + ": no data for role " + name + "; it uses default tuning");
    } else if (!FromJson(*it, table[static_cast<size_t>(i)], error)) {
      engine::Log::Problem(file.string() + ": role " + name + ": " + error + "; it uses default tuning");
    }
  }
  return table;
}

std::vector<RoleData> RoleData::LoadTable() { return LoadTable(engine::Content::DataFile(DATA_FILE)); }

const std::vector<RoleData>& RoleData::Table() {
  static std::filesystem::path readFrom;
  static std::vector<RoleData> table;
  const std::filesystem::path file = engine::Content::DataFile(DATA_FILE);
  if (table.empty() || file != readFrom) {
    table = LoadTable(file);
    readFrom = file;
  }
  return table;
}

}  // namespace hh
