/*
 * Keeps the player's upgrade counters, turns them into bonuses and moves them to and from JSON.
 * Access by type goes through Counter, so reading, raising and valuing an attribute agree on which
 * member is meant.
 */
#include "progression/stats.h"

#include <stdexcept>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

#include "game/game_manager.h"
#include "progression/player_data_manager.h"

namespace hh {

int& Stats::Counter(Type type) {
  switch (type) {
    case Type::Speed: return speed;
    case Type::AtkSpeed: return atkSpeed;
    case Type::HP: return hp;
    case Type::Damage: return damage;
    case Type::Armor: return armor;
  }
  // Reached when an integer outside the enum was cast to Type; the switch has no default.
  throw std::out_of_range("type");
}

// Raises the live counter first, then saves the whole record, not just this attribute.
void Stats::Upgrade(Type type) {
  Counter(type) += 1;
  Save();
}

// The cast lets a const method share Counter's switch; the value is copied out and nothing is
// written.
int Stats::GetStat(Type type) const { return const_cast<Stats*>(this)->Counter(type); }

// The bonus is linear: 5 Damage upgrades give 5 * 0.06 = 0.3, and none give 0.
float Stats::GetValue(Type type) const {
  const float counter = static_cast<float>(GetStat(type));
  switch (type) {
    case Type::Speed: return counter * SpeedIncreasePerLevel;
    case Type::AtkSpeed: return counter * AtkSpeedIncreasePerLevel;
    case Type::HP: return counter * HPIncreasePerLevel;
    case Type::Damage: return counter * DamageIncreasePerLevel;
    case Type::Armor: return counter * armorIncreasePerLevel;
  }
  throw std::out_of_range("type");
}

void Stats::Save() const {
  // Without a store the new counters live on in this object alone.
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->SetStats(*this);
}

nlohmann::ordered_json Stats::ToJson() const {
  // The ordered type keeps the keys as inserted here; FromJson reads the same names.
  nlohmann::ordered_json j;
  j["speed"] = speed;
  j["atkSpeed"] = atkSpeed;
  j["damage"] = damage;
  j["hp"] = hp;
  j["armor"] = armor;
  return j;
}

bool Stats::FromJson(const nlohmann::json& json, Stats& out) {
  // An upgrade level is a count of purchases: a whole number from 0, within 32 bits (a stored
  // 4294967299 must not wrap round to 3).
  engine::JsonReader reader(json, "the stored Stats record");
  const engine::JsonObject root = reader.Root();
  const engine::Range levels = engine::AtLeast(0);
  Stats record;
  record.speed = root.Int("speed", 0, levels);
  record.atkSpeed = root.Int("atkSpeed", 0, levels);
  record.damage = root.Int("damage", 0, levels);
  record.hp = root.Int("hp", 0, levels);
  record.armor = root.Int("armor", 0, levels);
  for (const std::string& error : reader.errors()) engine::Log::Problem(error);
  if (!reader.ok()) return false;
  // Reading fills a local record, so one bad member leaves the caller's stats untouched rather
  // than half replaced.
  out = record;
  return true;
}

float PlayerStatValue(Stats::Type type) { return GameManager::stats.GetValue(type); }

const char* StatsTypeName(Stats::Type type) {
  switch (type) {
    case Stats::Type::Speed: return "Speed";
    case Stats::Type::AtkSpeed: return "AtkSpeed";
    case Stats::Type::HP: return "HP";
    case Stats::Type::Damage: return "Damage";
    case Stats::Type::Armor: return "Armor";
  }
  return "Unknown";
}

}  // namespace hh
