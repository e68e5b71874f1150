/*
 * Maps items, balances, settings and records onto preference keys, with a new player's default
 * written into each getter. Item state uses keys built from a prefix, the kind's name and often an
 * id, while Stats and DataLevel are stored as JSON text. Callers reach the current component
 * through Instance(), which Awake sets and OnDestroy clears. Setters here notify nobody, except
 * that equipping raises onEquipChanged; balance events come from Profile. The two skin pools live
 * in memory only and hand out ids for other characters.
 */
#include "progression/player_data_manager.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "core/helper.h"

using engine::Prefs;

namespace hh {

namespace {
// The key is a plain concatenation, so changing what TypeEquipmentName returns would cut players
// off from values already stored under the old name.
std::string Key(const char* prefix, TypeEquipment type) { return std::string(prefix) + TypeEquipmentName(type); }
std::string Key(const char* prefix, TypeEquipment type, int id) { return Key(prefix, type) + std::to_string(id); }

// Empty text counts as blank, since all_of over nothing is true. The parameter is unsigned char
// because isspace is undefined for the negative values plain char can hold.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Parses a stored record; a record that does not parse is treated as absent (with a log line)
// and the stored text is left alone until the game writes that key again.
template <class Record>
bool ParseRecord(const char* key, const std::string& text, Record& out) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded() && Record::FromJson(json, out)) return true;
  engine::Log::Problem(std::string("Stored \"") + key + "\" is not a valid record; using a fresh one");
  return false;
}

// Draws a random id and removes it, so no id repeats until the pool is empty and gets refilled
// with 0 to size - 1. With size 3 the pool starts as {0, 1, 2}; drawing index 1 returns 1 and
// leaves {0, 2}. The size matters only at a refill: ids left from a longer list stay in the pool.
int PickFromPool(std::vector<int>& pool, size_t size) {
  if (pool.empty()) {
    for (size_t i = 0; i < size; ++i) pool.push_back(static_cast<int>(i));
  }
  if (pool.empty()) return 0;  // an empty skin list: the default skin
  // The upper bound has to be exclusive, as an index equal to pool.size() would read past the end.
  const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
  const int id = pool[static_cast<size_t>(index)];
  pool.erase(pool.begin() + index);
  return id;
}

engine::ComponentReaderRegistration reader("PlayerDataManager",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<PlayerDataManager>();
                                           });
}  // namespace

void PlayerDataManager::Awake() {
  // Comparing with this lets Awake run again on the current instance without destroying it.
  if (instance_ && instance_.Get() != this) {
    gameObject().engine().Destroy(*this);  // the first instance stays current
    return;
  }
  instance_ = this;
}

// Only the current instance clears the handle, so destroying a duplicate does not unset the first
// one.
void PlayerDataManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

Stats PlayerDataManager::GetStats() const {
  Stats stats;
  const std::string text = Prefs::GetString(Helper::Stats, "");
  if (!IsBlank(text)) ParseRecord(Helper::Stats, text, stats);
  return stats;
}

void PlayerDataManager::SetStats(const Stats& stats) { Prefs::SetString(Helper::Stats, stats.ToJson().dump()); }

// The cache is filled only by a successful parse or by SetDataLevel. A missing or invalid record
// returns defaults uncached, so the next call looks in the store again.
DataLevel PlayerDataManager::GetDataLevel() {
  if (hasCachedLevel_) return dataLevel_;
  const std::string text = Prefs::GetString(Helper::DataLevel, "");
  DataLevel record;
  if (text.empty()) return record;
  if (!ParseRecord(Helper::DataLevel, text, record)) return DataLevel{};
  dataLevel_ = record;
  hasCachedLevel_ = true;
  return dataLevel_;
}

// Cache and store change together; writing this key elsewhere would leave GetDataLevel returning
// the old record. Only a NormalLevel record can raise the highest level reached.
void PlayerDataManager::SetDataLevel(const DataLevel& dataLevel) {
  dataLevel_ = dataLevel;
  hasCachedLevel_ = true;
  Prefs::SetString(Helper::DataLevel, dataLevel.ToJson().dump());
  if (dataLevel.levelType == LevelType::NormalLevel) SetMaxLevelReached(dataLevel.level);
}

// The stored maximum does not go down: with 7 stored, passing 5 writes 7 again.
void PlayerDataManager::SetMaxLevelReached(int currentLevel) {
  Prefs::SetInt(Helper::DataMaxLevelReached, std::max(GetMaxLevelReached(), currentLevel));
}

int PlayerDataManager::GetMaxLevelReached() const { return Prefs::GetInt(Helper::DataMaxLevelReached, 1); }

// Coins and skin 0 count as owned without a stored flag. The reward popups depend on the coin
// case: they pay gold for an owned reward, so a COIN reward becomes gold.
bool PlayerDataManager::GetUnlockSkin(TypeEquipment type, int id) const {
  if (type == TypeEquipment::COIN) return true;
  if (type == TypeEquipment::SKIN && id == 0) return true;
  return Prefs::GetInt(Key(Helper::DataTypeSkin, type, id), 0) > 0;
}

void PlayerDataManager::SetUnlockSkin(TypeEquipment type, int id) { Prefs::SetInt(Key(Helper::DataTypeSkin, type, id), 1); }

int PlayerDataManager::GetIdEquipSkin(TypeEquipment type) const { return Prefs::GetInt(Key(Helper::DataEquipSkin, type), 0); }

// The choice is stored before listeners run, so they can read it back. Ownership is not checked
// here but in GetWornItem.
void PlayerDataManager::SetIdEquipSkin(TypeEquipment type, int id) {
  Prefs::SetInt(Key(Helper::DataEquipSkin, type), id);
  // Re-dressing is best effort: before a match there is no character to dress, and the stored
  // choice stands either way.
  try {
    // Catching here also keeps a listener's exception from leaving PopupRewardEndGame's claim in
    // the middle of its transaction.
    onEquipChanged.Invoke(type, id);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Re-dressing the player failed: ") + e.what());
  }
}

int PlayerDataManager::GetWornItem(TypeEquipment type) const {
  const int none = type == TypeEquipment::SKIN ? 0 : -1;
  const int id = GetIdEquipSkin(type);
  // Ownership is tested before the tables, so the default id 0 of an unowned kind returns without
  // a log line.
  if (id < 0 || !GetUnlockSkin(type, id)) return none;
  if (!EconomyTables::Shared().KnowsItem(type, id)) {
    // The set lives as long as the process, and insert tells whether the pair is new, so repeated
    // calls do not flood the log.
    static std::set<std::pair<TypeEquipment, int>> reported;
    if (reported.insert({type, id}).second) {
      engine::Log::Problem(std::string("The save equips ") + TypeEquipmentName(type) + " " + std::to_string(id) +
                           ", which the shop's tables do not have; it is not worn");
    }
    return none;
  }
  return id;
}

int PlayerDataManager::GetNumberWatchVideoSkin(TypeEquipment type, int id) const {
  return Prefs::GetInt(Key(Helper::DataNumberWatchVideo, type, id), 0);
}

void PlayerDataManager::SetNumberWatchVideoSkin(TypeEquipment type, int id, int number) {
  Prefs::SetInt(Key(Helper::DataNumberWatchVideo, type, id), number);
}

int PlayerDataManager::GetGold() const { return Prefs::GetInt(Helper::GOLD, 0); }
void PlayerDataManager::SetGold(int count) { Prefs::SetInt(Helper::GOLD, count); }
int PlayerDataManager::GetKey() const { return Prefs::GetInt(Helper::KEY, 0); }
void PlayerDataManager::SetKey(int count) { Prefs::SetInt(Helper::KEY, count); }

int PlayerDataManager::GetCurrentIndexRewardEndGame() const { return Prefs::GetInt(Helper::CurrentRewardEndGame, 0); }
void PlayerDataManager::SetCurrentIndexRewardEndGame(int index) { Prefs::SetInt(Helper::CurrentRewardEndGame, index); }
int PlayerDataManager::GetProcessReceiveRewardEndGame() const { return Prefs::GetInt(Helper::ProcessReceiveEndGame, 0); }
void PlayerDataManager::SetProcessReceiveRewardEndGame(int number) { Prefs::SetInt(Helper::ProcessReceiveEndGame, number); }

// Until a count is stored, the wheel table's NumberSpinDaily is returned, so a changed table also
// reaches players who have no stored count.
int PlayerDataManager::GetNumberWatchDailyVideo() const {
  return Prefs::GetInt("NumberWatchDailyVideo", EconomyTables::Shared().luckyWheel.NumberSpinDaily);
}
void PlayerDataManager::SetNumberWatchDailyVideo(int number) { Prefs::SetInt("NumberWatchDailyVideo", number); }
bool PlayerDataManager::GetFreeSpin() const { return Prefs::GetInt("FreeSpin", 1) > 0; }
void PlayerDataManager::SetFreeSpin(bool isFree) { Prefs::SetInt("FreeSpin", isFree ? 1 : 0); }
int PlayerDataManager::GetNumberWatchVideoSpin() const { return Prefs::GetInt("NumberWatchVideoSpin", 0); }
void PlayerDataManager::SetNumberWatchVideoSpin(int count) { Prefs::SetInt("NumberWatchVideoSpin", count); }
std::string PlayerDataManager::GetTimeLoginSpinFreeWheel() const { return Prefs::GetString("TimeSpinFreeWheel", ""); }
void PlayerDataManager::SetTimeLoginSpinFreeWheel(const std::string& time) { Prefs::SetString("TimeSpinFreeWheel", time); }
std::string PlayerDataManager::GetTimeLoginSpinVideo() const { return Prefs::GetString("TimeLoginSpinVideo", ""); }
void PlayerDataManager::SetTimeLoginSpinVideo(const std::string& time) { Prefs::SetString("TimeLoginSpinVideo", time); }

bool PlayerDataManager::GetSoundSetting() const { return Prefs::GetInt(Helper::SoundSetting, 1) == 1; }
bool PlayerDataManager::GetMusicSetting() const { return Prefs::GetInt(Helper::MusicSetting, 1) == 1; }
bool PlayerDataManager::GetVibrateSetting() const { return Prefs::GetInt(Helper::VibrateSetting, 1) == 1; }
void PlayerDataManager::SetSoundSetting(bool isOn) { Prefs::SetInt(Helper::SoundSetting, isOn ? 1 : 0); }
void PlayerDataManager::SetMusicSetting(bool isOn) { Prefs::SetInt(Helper::MusicSetting, isOn ? 1 : 0); }
void PlayerDataManager::SetVibrateSetting(bool isOn) { Prefs::SetInt(Helper::VibrateSetting, isOn ? 1 : 0); }

bool PlayerDataManager::IsNoAds() const { return Prefs::GetInt("NoAds", 0) == 1; }
void PlayerDataManager::SetNoAds() { Prefs::SetInt("NoAds", 1); }

int PlayerDataManager::GetEquipNextbot() const { return Prefs::GetInt("EquipNextbot", -1); }
void PlayerDataManager::SetEquipNextbot(int id) { Prefs::SetInt("EquipNextbot", id); }
bool PlayerDataManager::CheckUnlockNextbot(int id) const { return Prefs::GetInt("Nextbot" + std::to_string(id), 0) > 0; }
void PlayerDataManager::SetUnlockNextbot(int id) { Prefs::SetInt("Nextbot" + std::to_string(id), 1); }

void PlayerDataManager::SaveLastQuest(int quest) { Prefs::SetInt("OldQuest", quest); }
int PlayerDataManager::GetLastQuest() const { return Prefs::GetInt("OldQuest", -1); }
// Writes the same -1 that GetLastQuest gives for a missing key, so cleared and never saved look
// alike.
void PlayerDataManager::ClearLastQuest() { Prefs::SetInt("OldQuest", -1); }

int PlayerDataManager::GetIdSkinOtherPlayer(const DataTextureSkin& dataTextureSkin) {
  return PickFromPool(listIdSkin, dataTextureSkin.skinTextures.size());
}

// Has its own pool, so monster draws do not use up human ids; ClearListIdSkin leaves this pool as
// it is.
int PlayerDataManager::GetIdSkinOtherPlayerKiller(const DataTextureSkin& dataTextureSkin) {
  return PickFromPool(listIdSkinKiller, dataTextureSkin.skinTextureKiller.size());
}

}  // namespace hh
