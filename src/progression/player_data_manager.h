#pragma once
// The one place that reads and writes what the player owns and has settled. Every getter
// reads the preference store afresh; only the level record is cached. Records are JSON text,
// flags are 0/1 integers, dates are text.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/data_level.h"
#include "progression/economy_tables.h"
#include "progression/equipment_types.h"
#include "progression/stats.h"

namespace hh {

class PlayerDataManager : public engine::Component {
 public:
  static PlayerDataManager* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  // Raised after a balance changed (the top bar refreshes on it).
  engine::Event<TypeItem> actionUITop;
  // Raised after an equip so the player's character can re-dress itself.
  engine::Event<TypeEquipment, int> onEquipChanged;

  Stats GetStats() const;
  void SetStats(const Stats& stats);

  DataLevel GetDataLevel();
  void SetDataLevel(const DataLevel& dataLevel);
  void SetMaxLevelReached(int currentLevel);
  int GetMaxLevelReached() const;

  bool GetUnlockSkin(TypeEquipment type, int id) const;
  void SetUnlockSkin(TypeEquipment type, int id);
  int GetIdEquipSkin(TypeEquipment type) const;
  void SetIdEquipSkin(TypeEquipment type, int id);
  // What the player wears of a kind: the equipped id when the player owns that item and the
  // tables know it; otherwise nothing (-1), or skin 0 for skins. A fresh player has id 0 of every
  // kind equipped without owning hat 0 or pet 0, and an edited save may name an item that does
  // not exist (logged once): neither dresses the player.
  int GetWornItem(TypeEquipment type) const;
  int GetNumberWatchVideoSkin(TypeEquipment type, int id) const;
  void SetNumberWatchVideoSkin(TypeEquipment type, int id, int number);

  int GetGold() const;
  void SetGold(int count);
  int GetKey() const;
  void SetKey(int count);

  int GetCurrentIndexRewardEndGame() const;
  void SetCurrentIndexRewardEndGame(int index);
  int GetProcessReceiveRewardEndGame() const;
  void SetProcessReceiveRewardEndGame(int number);

  int GetNumberWatchDailyVideo() const;
  void SetNumberWatchDailyVideo(int number);
  bool GetFreeSpin() const;
  void SetFreeSpin(bool isFree);
  int GetNumberWatchVideoSpin() const;
  void SetNumberWatchVideoSpin(int count);
  std::string GetTimeLoginSpinFreeWheel() const;
  void SetTimeLoginSpinFreeWheel(const std::string& time);
  std::string GetTimeLoginSpinVideo() const;
  void SetTimeLoginSpinVideo(const std::string& time);

  bool GetSoundSetting() const;
  bool GetMusicSetting() const;
  bool GetVibrateSetting() const;
  void SetSoundSetting(bool isOn);
  void SetMusicSetting(bool isOn);
  void SetVibrateSetting(bool isOn);

  bool IsNoAds() const;
  void SetNoAds();

  int GetEquipNextbot() const;
  void SetEquipNextbot(int id);
  bool CheckUnlockNextbot(int id) const;
  void SetUnlockNextbot(int id);

  void SaveLastQuest(int quest);
  int GetLastQuest() const;
  void ClearLastQuest();

  int GetIdSkinOtherPlayer(const DataTextureSkin& dataTextureSkin);
  int GetIdSkinOtherPlayerKiller(const DataTextureSkin& dataTextureSkin);
  void ClearListIdSkin() { listIdSkin.clear(); }

  std::vector<int> listIdSkin;        // human skins not yet given this cycle
  std::vector<int> listIdSkinKiller;  // monster skins not yet given this cycle

 private:
  static inline engine::Handle<PlayerDataManager> instance_;
  bool hasCachedLevel_ = false;
  DataLevel dataLevel_;
};

}  // namespace hh
