/*
 * Reads role tuning from a JSON file into one record per role, indexed by the role's number.
 * Problems are logged and not passed on: an unreadable file leaves every role on its defaults, a
 * faulty record only its own role. Table keeps the result and reads again when the data file's
 * path changes.
 */
#include "characters/role_data.h"

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/scene_view/view_fields.h"

namespace hh {

// Each value already in `out` serves as the fallback for its key, so `out` must come in with the
// defaults. Errors gather in the record's reader, and the caller has to check it before using the
// result.
void RoleData::Read(const engine::JsonObject& record, RoleData& out) {
  if (const engine::Json* color = record.Find("color"); color && !engine::ParseColor(*color, out.color)) {
    record.Error("color", "expected [r, g, b(, a)] in 0..1, got " + engine::json_check::Describe(*color));
  }
  out.speed = record.Float("speed", out.speed, engine::Between(0, MAX_SPEED));
  out.turningSpeed = record.Float("turningSpeed", out.turningSpeed, engine::AtLeast(0));
  out.maxHP = record.Float("maxHP", out.maxHP, engine::AtLeast(0));
  out.hearingRadius = record.Float("hearingRadius", out.hearingRadius, engine::AtLeast(0));
  // This key starts with a capital, unlike the others, and the file must spell it that way.
  out.coolDownInterval = record.Float("CoolDownInterval", out.coolDownInterval, engine::AtLeast(0));
}

std::vector<RoleData> RoleData::LoadTable(const std::filesystem::path& file) {
  // Starts with defaults for every role, so each return below hands back a full table.
  std::vector<RoleData> table(ROLE_COUNT);
  std::string error;
  const std::optional<engine::Json> json = engine::Content::ReadJson(file, error);
  if (!json) {
    engine::Log::Problem(error + "; every role uses default tuning");
    return table;
  }
  engine::JsonReader reader(*json, file.string());
  const engine::JsonObject root = reader.Root();
  if (!reader.ok()) {
    engine::Log::Problem(reader.ErrorText() + "; every role uses default tuning");
    return table;
  }
  for (int i = 0; i < ROLE_COUNT; ++i) {
    const char* name = RoleName(static_cast<Role>(i));
    const engine::Json* record = root.Find(name);
    if (!record) {
      engine::Log::Problem(file.string() + ": no data for role " + name + "; it uses default tuning");
      continue;
    }
    // Each role is read on its own, so its errors say "role Kira" and a bad role leaves the
    // others alone; a role with any bad field keeps the defaults whole.
    engine::JsonReader roleReader(*record, file.string() + ": role " + name);
    // Parsed on the side, so that a record with one bad field does not leave its good fields in
    // the table.
    RoleData parsed;
    if (record->is_object()) {
      Read(roleReader.Root(), parsed);
    } else {
      roleReader.Error("", "", "expected an object, got " + engine::json_check::Describe(*record));
    }
    if (roleReader.ok()) table[static_cast<size_t>(i)] = parsed;
    for (const std::string& e : roleReader.errors()) engine::Log::Problem(e + "; it uses default tuning");
  }
  return table;
}

std::vector<RoleData> RoleData::LoadTable() { return LoadTable(engine::Content::DataFile(DATA_FILE)); }

const std::vector<RoleData>& RoleData::Table() {
  static std::filesystem::path readFrom;
  static std::vector<RoleData> table;
  const std::filesystem::path file = engine::Content::DataFile(DATA_FILE);
  // A failed read still gives a full table, so it is not tried again until the path changes. A
  // reload replaces the elements, so pointers into the table must not be kept across a change of
  // path.
  if (table.empty() || file != readFrom) {
    table = LoadTable(file);
    readFrom = file;
  }
  return table;
}

}  // namespace hh
