#pragma once
// The data tables of the economy around the matches: what the character shop sells and for how
// much, the skins' looks, the lucky wheel, the end-game reward chain, the daily gift, the key
// chest and the event shop. Read from content/data/ (economy_tables_reader.cpp); an entry with a
// bad field is logged (file, entry, field) and left out, never half-used.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "characters/next_bot_data.h"
#include "engine/math/math.h"
#include "progression/equipment_types.h"

namespace hh {

// Ways a shop item can be unlocked; an item may carry several.
enum class TypeUnlockSkin { NONE = 0, SPIN = 2, COIN = 4, VIDEO = 8 };

// One item of the character shop.
struct DataShop {
  int idSkin = 0;             // the item's id within its kind
  int typeUnlock = 0;         // TypeUnlockSkin flags
  int numberVideoUnlock = 0;  // rewarded videos needed
  int numberCoinUnlock = 0;   // gold price
  int levelUnlock = 0;        // kept with the entry; the shop does not read it

  bool Has(TypeUnlockSkin way) const { return (typeUnlock & static_cast<int>(way)) != 0; }
};

// The character shop's four lists, in display order.
struct DataShopSkin {
  std::vector<DataShop> listDataShopHats;
  std::vector<DataShop> listDataShopSkins;
  std::vector<DataShop> listDataShopPets;
  std::vector<DataShop> listDataShopSkills;

  // The list of a kind; COIN has none and gets an empty list.
  const std::vector<DataShop>& List(TypeEquipment type) const;
  // The entry of `id` in its kind's list; null when the shop does not sell it.
  const DataShop* Find(TypeEquipment type, int id) const;
};

// How a skin dresses a model: the three colours of its figure.
struct SkinLook {
  std::string name;
  engine::Vector4 primary{1};
  engine::Vector4 secondary{1};
  engine::Vector4 accent{1};
};

// The skin table: human skins by skin id, and the monster skins whose count the skin draws of
// monster characters cycle through.
struct DataTextureSkin {
  std::vector<SkinLook> skinTextures;
  std::vector<SkinLook> skinTextureKiller;
};

// Kinds of lucky-wheel slot.
enum class TypeGift { GOLD = 0, MINI_CEW = 1, X5_GOLD = 2, REMOVE_ADS = 3, HAT = 4, SKIN = 5, PET = 6 };

struct DataRewardLuckyWheel {
  TypeGift Type = TypeGift::GOLD;
  int IdType = 0;             // the item for HAT, SKIN and PET
  int Amount = 0;             // gold for GOLD and MINI_CEW; a fifth of the gold for X5_GOLD
  int NumberCoinReplace = 0;  // gold paid instead of an item already owned
};

// An item reward: the end-game chain's entries and the wheel's reward track.
struct RewardEndGame {
  TypeEquipment Type = TypeEquipment::HAT;
  int Id = 0;
  int NumberWin = 1;          // wins needed (chain) or spins needed (track)
  int NumberCoinReplace = 0;  // gold paid instead when the item is already owned
};

struct DataLuckyWheel {
  int NumberSpinDaily = 5;                          // video spins a day
  std::vector<DataRewardLuckyWheel> ListDataRewrds;  // the wheel's slots
  std::vector<RewardEndGame> ListDataReceiveFrees;   // the reward track
};

struct DataRewardEndGame {
  std::vector<RewardEndGame> Datas;
};

// The whole number in min .. max (both included) that `randomValue` in [0, 1] picks, evenly:
// the draws of gold amounts take their random value as an argument.
int UniformInRange(float randomValue, int min, int max);

// Gold of a daily gift: uniform in goldMin .. goldMax.
struct DataDailyGift {
  int goldMin = 200;
  int goldMax = 499;
};

// The key chest popup.
struct DataChestKey {
  int numberChests = 6;
  int goldMin = 100;  // gold of a chest that holds no prize
  int goldMax = 249;
  int keysPerVideo = 3;
  int maxVideos = 2;  // videos for more keys in one opening
};

enum class EventUnlockType { COIN = 0, VIDEO = 1 };

// One item of the event shop: a nextbot (Id = its picture) or an event skin (Id = skin id).
struct ItemEventData {
  int Id = 0;
  int goldPrice = 0;
  int videoPrice = 1;
  EventUnlockType UnlockType = EventUnlockType::COIN;
};

struct ShopEventData {
  std::vector<ItemEventData> nextbotDatas;
  std::vector<ItemEventData> eventSkinDatas;
};

// Every table, read together.
struct EconomyTables {
  DataShopSkin shop;
  DataTextureSkin skins;
  DataLuckyWheel luckyWheel;
  DataRewardEndGame rewardEndGame;
  DataDailyGift dailyGift;
  DataChestKey chestKey;
  ShopEventData shopEvent;
  NextBotData nextBotData;

  // Whether `id` names an item of `type` the game has: any id of COIN (gold), a skin with a
  // look, a hat, pet or skill the shop lists.
  bool KnowsItem(TypeEquipment type, int id) const;

  // The tables under content/data of the current content root, read on first use and again
  // when the root changes.
  static const EconomyTables& Shared();
  // Reads every table from `dataDir`; a missing or broken file leaves that table empty (or at
  // its defaults) with a log line.
  static EconomyTables Load(const std::filesystem::path& dataDir);
};

}  // namespace hh
