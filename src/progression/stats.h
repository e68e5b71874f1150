#pragma once
// The five upgradeable attributes of the player's character: counters of upgrades bought, and
// the value each adds. Stored as one JSON record under "Stats" (members in declaration order).

#include <string>

#include <nlohmann/json.hpp>

namespace hh {

class Stats {
 public:
  enum class Type { Speed = 0, AtkSpeed = 1, HP = 2, Damage = 3, Armor = 4 };

  static constexpr float SpeedIncreasePerLevel = 0.075f;
  static constexpr float AtkSpeedIncreasePerLevel = 0.0025f;
  static constexpr float HPIncreasePerLevel = 1.0f;
  static constexpr float DamageIncreasePerLevel = 0.06f;
  static constexpr float armorIncreasePerLevel = 0.03f;

  int speed = 0;
  int atkSpeed = 0;
  int damage = 0;
  int hp = 0;
  int armor = 0;

  // Each throws std::out_of_range naming "type" for a value outside Type.
  void Upgrade(Type type);
  int GetStat(Type type) const;
  void SetCounter(Type type, int counter) { Counter(type) = counter; }
  float GetValue(Type type) const;
  void Save() const;

  int Speed() const { return speed; }
  void SetSpeed(int v) { speed = v; }
  int AtkSpeed() const { return atkSpeed; }
  void SetAtkSpeed(int v) { atkSpeed = v; }
  int HP() const { return hp; }
  void SetHP(int v) { hp = v; }
  int Damage() const { return damage; }
  void SetDamage(int v) { damage = v; }
  int Armor() const { return armor; }
  void SetArmor(int v) { armor = v; }

  nlohmann::ordered_json ToJson() const;
  static bool FromJson(const nlohmann::json& json, Stats& out);

 private:
  int& Counter(Type type);
};

const char* StatsTypeName(Stats::Type type);

// What an attribute's upgrades add to the player's character in a match: the value of the stats
// the game manager loaded, which the upgrade panel raises.
float PlayerStatValue(Stats::Type type);

}  // namespace hh
