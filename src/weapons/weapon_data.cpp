#include "weapons/weapon_data.h"

#include <cmath>
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/log.h"

namespace hh {

namespace {
using nlohmann::json;

bool ReadFloat(const json& j, const char* field, float& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    error = std::string("field '") + field + "' must be a number";
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadInt(const json& j, const char* field, int& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_number_integer()) {
    error = std::string("field '") + field + "' must be a whole number";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadBool(const json& j, const char* field, bool& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_boolean()) {
    error = std::string("field '") + field + "' must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadString(const json& j, const char* field, std::string& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_string()) {
    error = std::string("field '") + field + "' must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadVector2(const json& j, const char* field, engine::Vector2& out, std::string& error) {
  auto it = j.find(field);
  if (it == j.end()) return true;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    error = std::string("field '") + field + "' must be [x, y]";
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

bool ReadCommon(const json& j, WeaponData& d, std::string& e) {
  return ReadInt(j, "SkillAnimation", d.SkillAnimation, e) && ReadFloat(j, "SpeedModifier", d.SpeedModifier, e) &&
         ReadFloat(j, "Damage", d.Damage, e) && ReadFloat(j, "CooldownInterval", d.CooldownInterval, e) &&
         ReadBool(j, "AutoAttack", d.AutoAttack, e) && ReadString(j, "AttackSound", d.AttackSound, e) &&
         ReadString(j, "HitSound", d.HitSound, e);
}

bool ReadFOV(const json& j, FOVWeaponData& d, std::string& e) {
  if (!ReadFloat(j, "FOVAngle", d.FOVAngle, e) || !ReadFloat(j, "FOVRange", d.FOVRange, e) ||
      !ReadInt(j, "RayCount", d.RayCount, e))
    return false;
  if (d.RayCount < 1) {
    e = "field 'RayCount' must be at least 1";
    return false;
  }
  return true;
}

bool ReadRange(const json& j, RangeWeaponData& d, std::string& e) {
  if (!ReadFloat(j, "Range", d.Range, e) || !ReadInt(j, "Magazine", d.Magazine, e) ||
      !ReadFloat(j, "Accuracy", d.Accuracy, e))
    return false;
  if (d.Range <= 0 || d.Magazine < 1 || d.Accuracy <= 0) {
    e = "fields 'Range' and 'Accuracy' must be above 0 and 'Magazine' at least 1";
    return false;
  }
  return true;
}

template <class T, class Extra>
std::unique_ptr<WeaponData> Read(const json& j, std::string& error, Extra extra) {
  auto data = std::make_unique<T>();
  if (!ReadCommon(j, *data, error) || !extra(j, *data, error)) return nullptr;
  return data;
}
}  // namespace

std::unique_ptr<WeaponData> WeaponDataFromJson(const json& j, const std::string& name, std::string& error) {
  if (!j.is_object()) {
    error = "a weapon record must be an object";
    return nullptr;
  }
  const std::string kind = j.value("kind", std::string("WeaponData"));
  std::unique_ptr<WeaponData> data;
  if (kind == "WeaponData") {
    data = Read<WeaponData>(j, error, [](const json&, WeaponData&, std::string&) { return true; });
  } else if (kind == "FOVWeaponData") {
    data = Read<FOVWeaponData>(j, error, ReadFOV);
  } else if (kind == "RangeWeaponData") {
    data = Read<RangeWeaponData>(j, error, ReadRange);
  } else {
    error = "unknown kind '" + kind + "' (WeaponData, FOVWeaponData or RangeWeaponData)";
  }
  if (data) data->name = name;
  return data;
}

std::map<std::string, std::unique_ptr<WeaponData>>& WeaponDataLibrary::records() {
  static std::map<std::string, std::unique_ptr<WeaponData>> all;
  return all;
}

const WeaponData* WeaponDataLibrary::Find(const std::string& name) {
  auto& all = records();
  if (auto it = all.find(name); it != all.end()) return it->second.get();
  const std::filesystem::path file = engine::Content::DataFile("weapons/" + name);
  std::string error;
  const std::optional<engine::Json> j = engine::Content::ReadJson(file, error);
  std::unique_ptr<WeaponData> data = j ? WeaponDataFromJson(*j, name, error) : nullptr;
  if (!data) {
    engine::Log::Problem((j ? file.string() + ": " : std::string()) + error + "; the weapon stays unarmed");
    return nullptr;
  }
  return all.emplace(name, std::move(data)).first->second.get();
}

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
  if (file != readFrom) {
    readFrom = file;
    table.clear();
    std::string error;
    const std::optional<engine::Json> j = engine::Content::ReadJson(file, error);
    for (int i = 0; j && j->is_object() && i < ROLE_COUNT; ++i) {
      auto it = j->find(RoleName(static_cast<Role>(i)));
      if (it == j->end()) continue;
      RectangleFOVData record;
      if (!RoleData::FromJson(*it, record, error) || !ReadVector2(*it, "size", record.size, error) ||
          !ReadVector2(*it, "attackRectRangeScale", record.attackRectRangeScale, error) ||
          !ReadFloat(*it, "coolDownInterval", record.coolDownIntervalValue, error)) {
        engine::Log::Problem(file.string() + ": " + error);
        continue;
      }
      table[static_cast<Role>(i)] = record;
    }
  }
  auto it = table.find(role);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace hh
