/*
 * Turns JSON into weapon records and keeps them for lookup by name or by role. Find returns a
 * record already held or reads its file through WeaponDataFromJson, which picks the record type
 * from "kind" and hands back a record only if no field was faulty. The role table is stricter per
 * entry than per file: a bad role is left out while the others stay. Both stores own their records
 * and give out plain pointers, so how a record is replaced decides how long such a pointer lasts.
 */
#include "weapons/weapon_data.h"

#include <vector>

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace hh {

namespace {
using nlohmann::json;
using engine::AtLeast;
using engine::Between;
using engine::JsonObject;

// A thousand rays already cost a frame: every ray is a scene query, every frame.
constexpr int MAX_RAY_COUNT = 1000;
// A larger magazine makes the whole record fail; it is not cut down to this figure.
constexpr int MAX_MAGAZINE = 10000;

// The field's present value is passed as the fallback, so a field the file leaves out keeps the
// default from the class.
void ReadCommon(const JsonObject& r, WeaponData& d) {
  d.SkillAnimation = r.Int("SkillAnimation", d.SkillAnimation, AtLeast(0));
  d.SpeedModifier = r.Float("SpeedModifier", d.SpeedModifier, AtLeast(0));
  d.Damage = r.Float("Damage", d.Damage, AtLeast(0));
  d.CooldownInterval = r.Float("CooldownInterval", d.CooldownInterval, AtLeast(0));
  d.AutoAttack = r.Bool("AutoAttack", d.AutoAttack);
  d.AttackSound = r.String("AttackSound", d.AttackSound);
  d.HitSound = r.String("HitSound", d.HitSound);
}

void ReadFOV(const JsonObject& r, FOVWeaponData& d) {
  d.FOVAngle = r.Float("FOVAngle", d.FOVAngle, Between(0, 360));
  d.FOVRange = r.Float("FOVRange", d.FOVRange, AtLeast(0));
  d.RayCount = r.Int("RayCount", d.RayCount, Between(1, MAX_RAY_COUNT));
}

// Range and Accuracy have to be above zero, whereas damage and cooldown in the common part may be
// exactly zero.
void ReadRange(const JsonObject& r, RangeWeaponData& d) {
  d.Range = r.Float("Range", d.Range, engine::Above(0));
  d.Magazine = r.Int("Magazine", d.Magazine, Between(1, MAX_MAGAZINE));
  d.Accuracy = r.Float("Accuracy", d.Accuracy, engine::Above(0));
}

// T is the record type to build and `extra` reads the fields only T has, after the common ones.
// The result is returned as the base type, whose virtual destructor lets the owner delete it
// properly.
template <class T, class Extra>
std::unique_ptr<WeaponData> Read(const JsonObject& r, Extra extra) {
  auto data = std::make_unique<T>();
  ReadCommon(r, *data);
  extra(r, *data);
  return data;
}
}  // namespace

std::unique_ptr<WeaponData> WeaponDataFromJson(const json& j, const std::string& name, std::string& error,
                                               const std::string& source) {
  engine::JsonReader reader(j, source.empty() ? "weapon record '" + name + "'" : source);
  const JsonObject root = reader.Root();
  // A record without a kind is read as a plain WeaponData. With kind "RangeWeaponData" and only
  // Magazine set to 30, the result has Magazine 30 and keeps Range 20 and Accuracy 1.
  const std::string kind = root.String("kind", "WeaponData");
  std::unique_ptr<WeaponData> data;
  if (kind == "WeaponData") {
    data = Read<WeaponData>(root, [](const JsonObject&, WeaponData&) {});
  } else if (kind == "FOVWeaponData") {
    data = Read<FOVWeaponData>(root, ReadFOV);
  } else if (kind == "RangeWeaponData") {
    data = Read<RangeWeaponData>(root, ReadRange);
  } else {
    root.Error("kind", "unknown kind '" + kind + "' (WeaponData, FOVWeaponData or RangeWeaponData)");
  }
  // An unknown kind leaves data null but has also reported an error, so this return is taken
  // before data is used below.
  if (!reader.ok()) {
    error = reader.ErrorText();
    return nullptr;
  }
  data->name = name;
  return data;
}

std::map<Role, RectangleFOVData> ReadRectangleFOVTable(const std::filesystem::path& file) {
  std::map<Role, RectangleFOVData> table;
  std::string error;
  const std::optional<engine::Json> j = engine::Content::ReadJson(file, error);
  if (!j) return table;  // the file is optional: roles without it use their own weapon figures
  engine::JsonReader reader(*j, file.string());
  const JsonObject root = reader.Root();
  for (int i = 0; i < ROLE_COUNT; ++i) {
    const std::optional<JsonObject> entry = root.Object(RoleName(static_cast<Role>(i)));
    if (!entry) continue;
    // The reader gathers errors for the whole file, so a role is judged by whether the count grew
    // during its own fields. If it goes from 0 to 1 the role is dropped, and the next one starts
    // from 1 and is kept if it stays there.
    const size_t before = reader.errors().size();
    RectangleFOVData record;
    RoleData::Read(*entry, record);
    record.size = entry->Vec2("size", record.size, AtLeast(0));
    record.attackRectRangeScale = entry->Vec2("attackRectRangeScale", record.attackRectRangeScale, AtLeast(0));
    record.coolDownIntervalValue = entry->Float("coolDownInterval", record.coolDownIntervalValue, AtLeast(0));
    if (reader.errors().size() == before) table[static_cast<Role>(i)] = record;
  }
  for (const std::string& e : reader.errors()) engine::Log::Problem(e);
  return table;
}

std::map<std::string, std::unique_ptr<WeaponData>>& WeaponDataLibrary::records() {
  static std::map<std::string, std::unique_ptr<WeaponData>> all;
  return all;
}

// Only successes are stored: a name that failed is read from disk, and logged, again at the next
// request.
const WeaponData* WeaponDataLibrary::Find(const std::string& name) {
  auto& all = records();
  if (auto it = all.find(name); it != all.end()) return it->second.get();
  const std::filesystem::path file = engine::Content::DataFile("weapons/" + name);
  std::string error;
  const std::optional<engine::Json> j = engine::Content::ReadJson(file, error);
  std::unique_ptr<WeaponData> data = j ? WeaponDataFromJson(*j, name, error, file.string()) : nullptr;
  if (!data) {
    engine::Log::Problem(error + "; the weapon stays unarmed");
    return nullptr;
  }
  return all.emplace(name, std::move(data)).first->second.get();
}

// `data` must not be null, as its name is the key. Weapons already holding the old record keep its
// figures; only later lookups get the new one.
const WeaponData* WeaponDataLibrary::Add(std::unique_ptr<WeaponData> data) {
  // Weapons may still point at a record being replaced, so the old one is retired, not freed.
  static std::vector<std::unique_ptr<WeaponData>> retired;
  auto& slot = records()[data->name];
  if (slot) retired.push_back(std::move(slot));
  slot = std::move(data);
  return slot.get();
}

const RectangleFOVData* WeaponDataLibrary::FindRectangleFOVData(Role role) {
  static std::filesystem::path readFrom;
  static std::map<Role, RectangleFOVData> table;
  const std::filesystem::path file = engine::Content::DataFile("weapons/RectangleFOVData");
  // The table is read again only when the data path changes, not when the file's contents do.
  // Replacing it destroys the old entries, so a pointer returned earlier lasts only until then and
  // has to be looked up anew.
  if (file != readFrom) {
    readFrom = file;
    table = ReadRectangleFOVTable(file);
  }
  auto it = table.find(role);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace hh
