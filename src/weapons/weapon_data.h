#pragma once
// The tuning records of weapons. Each record is a data asset: one file under
// content/data/weapons/, named after the asset, whose "kind" says which record it is:
//
//   { "kind": "FOVWeaponData", "SkillAnimation": 1, "Damage": 0, "CooldownInterval": 1.2,
//     "AutoAttack": true, "AttackSound": "swing", "HitSound": "",
//     "FOVAngle": 70, "FOVRange": 6, "RayCount": 12 }
//
// Kinds: WeaponData, FOVWeaponData, RangeWeaponData (Range, Magazine, Accuracy). A record names
// only the fields it changes; the rest keep the defaults below. The role-side records
// (RectangleFOVData and the rest) carry a role's weapon figures; RectangleFOVData lives in
// content/data/weapons/RectangleFOVData.json, keyed by role name.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/role_data.h"
#include "core/types.h"
#include "engine/math/math.h"

namespace hh {

class WeaponData {
 public:
  virtual ~WeaponData() = default;

  std::string name;  // the asset's name
  int SkillAnimation = 0;
  float SpeedModifier = 1;
  float Damage = 0;
  float CooldownInterval = 1;
  bool AutoAttack = true;
  std::string AttackSound;  // clip names, empty for none
  std::string HitSound;
};

class FOVWeaponData : public WeaponData {
 public:
  float FOVAngle = 60;
  float FOVRange = 6;
  int RayCount = 10;
};

class RangeWeaponData : public WeaponData {
 public:
  float Range = 20;
  int Magazine = 10;
  float Accuracy = 1;
};

// Role-side records: a role's record extended with weapon figures.
class RectangleFOVData : public RoleData {
 public:
  engine::Vector2 size{1, 4};
  engine::Vector2 attackRectRangeScale{1, 1};
  float coolDownIntervalValue = 0.5f;
  float CoolDownInterval() const override { return coolDownIntervalValue; }
};

class ConeFOVData : public RoleData {
 public:
  ConeFOVData() = default;
  ConeFOVData(float fov, float viewDistance, int rayCount) : fov_(fov), viewDistance_(viewDistance), rayCount_(rayCount) {}
  float Fov() const { return fov_; }
  float ViewDistance() const { return viewDistance_; }
  int RayCount() const { return rayCount_; }
  float AttackRangeScale() const { return attackRangeScale_; }
  float CoolDownInterval() const override { return coolDownInterval_; }
  float Damage() const { return damage_; }

 private:
  float fov_ = 75, viewDistance_ = 7;
  int rayCount_ = 50;
  float attackRangeScale_ = 1, coolDownInterval_ = 0.5f, damage_ = 27;
};

class GunData : public RoleData {
 public:
  float Range() const { return range_; }
  int Magazine() const { return magazine_; }
  float LoadBulletSpeed() const { return loadBulletSpeed_; }
  float Damage() const { return damage_; }
  float Accuracy() const { return accuracy_; }
  float CoolDownInterval() const override { return coolDownInterval_; }
  bool FireWithScope() const { return fireWithScope_; }

 private:
  float range_ = 50;
  int magazine_ = 10;
  float loadBulletSpeed_ = 0.5f, damage_ = 10, accuracy_ = 1, coolDownInterval_ = 0.5f;
  bool fireWithScope_ = false;
};

class ZombieRangeData : public RoleData {
 public:
  float Range() const { return range_; }
  float LoadBulletSpeed() const { return loadBulletSpeed_; }
  float Damage() const { return damage_; }
  float CoolDownInterval() const override { return coolDownInterval_; }

 private:
  float range_ = 0, loadBulletSpeed_ = 0, damage_ = 0, coolDownInterval_ = 0;
};

class ConeFOVWeaponData {
 public:
  ConeFOVWeaponData() = default;
  ConeFOVWeaponData(float fov, float viewDistance, int rayCount) : fov_(fov), viewDistance_(viewDistance), rayCount_(rayCount) {}
  float Fov() const { return fov_; }
  float ViewDistance() const { return viewDistance_; }
  int RayCount() const { return rayCount_; }
  float AttackRangeScale() const { return attackRangeScale_; }

 private:
  float fov_ = 75, viewDistance_ = 7;
  int rayCount_ = 50;
  float attackRangeScale_ = 1;
};

class RectangleFOVWeaponData {
 public:
  engine::Vector2 Size() const { return size_; }
  engine::Vector2 AttackRectRangeScale() const { return attackRectRangeScale_; }

 private:
  engine::Vector2 size_{0, 0};
  engine::Vector2 attackRectRangeScale_{1, 1};
};

// Reads one weapon record; null when a field has the wrong type or lies outside its range, with
// `error` naming `source` (the record's file; its name when empty), the field and what was
// expected.
std::unique_ptr<WeaponData> WeaponDataFromJson(const nlohmann::json& json, const std::string& name, std::string& error,
                                               const std::string& source = "");

// The RectangleFOVData records of the roles `file` names; a record with a bad field is reported
// and left out. A missing file is no error: those roles use their own weapon figures.
std::map<Role, RectangleFOVData> ReadRectangleFOVTable(const std::filesystem::path& file);

// The weapon records of the content, loaded by asset name on first request and kept for the
// run (weapons hold plain pointers to them, as to any shared asset).
class WeaponDataLibrary {
 public:
  // Null, with one log line, when the asset is missing or malformed.
  static const WeaponData* Find(const std::string& name);
  // Registers a record built in code (tests, tools); replaces one of the same name.
  static const WeaponData* Add(std::unique_ptr<WeaponData> data);
  // The role's RectangleFOVData, when the content gives that role one.
  static const RectangleFOVData* FindRectangleFOVData(Role role);

 private:
  static std::map<std::string, std::unique_ptr<WeaponData>>& records();
};

}  // namespace hh
