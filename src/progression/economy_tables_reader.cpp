// Reading the economy's tables. Every field is checked for its type and range; an entry with a
// bad field is reported once (file, entry, field, what is wrong) and left out of its list, so a
// broken price never sells an item for nothing. A missing or unreadable file leaves its table
// at the defaults. This file is the only one that reads the tables' JSON.

#include <climits>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "progression/economy_tables.h"

namespace hh {

namespace {

using engine::Json;
namespace fs = std::filesystem;

// One object of a table being read: "<file>: <where>". Each failed field is logged and marks
// the entry bad; the caller drops a bad entry.
class Entry {
 public:
  Entry(const fs::path& file, std::string where, const Json& json) : file_(file), where_(std::move(where)), json_(json) {}

  bool ok() const { return ok_; }
  const Json& json() const { return json_; }
  const std::string& where() const { return where_; }

  void Error(std::string_view field, std::string_view problem) {
    ok_ = false;
    engine::Log::Problem(file_.string() + ": " + where_ + ": " + std::string(field) + ": " + std::string(problem) +
                         "; the entry is left out");
  }

  // A whole number in [min, max]; `fallback` when absent, or an error when there is none.
  int Int(const char* field, std::optional<int> fallback, int min = INT_MIN, int max = INT_MAX) {
    const auto it = json_.find(field);
    if (it == json_.end()) {
      if (!fallback) Error(field, "missing");
      return fallback.value_or(0);
    }
    if (!it->is_number_integer()) {
      Error(field, "expected a whole number, found " + it->dump());
      return fallback.value_or(0);
    }
    const auto value = it->get<long long>();
    if (value < min || value > max) {
      Error(field, std::to_string(value) + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
      return fallback.value_or(0);
    }
    return static_cast<int>(value);
  }

  // A member name of an enumeration; the names are listed in declaration order with values.
  template <class E>
  E Enum(const char* field, const std::map<std::string, E, std::less<>>& names, std::optional<E> fallback) {
    const auto it = json_.find(field);
    if (it == json_.end()) {
      if (!fallback) Error(field, "missing");
      return fallback.value_or(names.begin()->second);
    }
    if (it->is_string()) {
      const auto found = names.find(it->get<std::string>());
      if (found != names.end()) return found->second;
    }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + name;
    Error(field, "expected one of " + known + ", found " + it->dump());
    return fallback.value_or(names.begin()->second);
  }

  float Number(const Json& value, std::string_view field) {
    if (value.is_number()) return value.get<float>();
    Error(field, "expected a number, found " + value.dump());
    return 0;
  }

  // [x, y] or [x, y, z] or [r, g, b(, a)] as a vector of `count` numbers (alpha 1 when absent).
  engine::Vector4 Numbers(const char* field, size_t least, size_t most, engine::Vector4 fallback) {
    const auto it = json_.find(field);
    if (it == json_.end()) return fallback;
    if (!it->is_array() || it->size() < least || it->size() > most) {
      Error(field, "expected " + std::to_string(least) + " to " + std::to_string(most) + " numbers, found " + it->dump());
      return fallback;
    }
    engine::Vector4 out = fallback;
    for (size_t i = 0; i < it->size(); ++i) out[static_cast<int>(i)] = Number((*it)[i], field);
    return out;
  }

 private:
  const fs::path& file_;
  std::string where_;
  const Json& json_;
  bool ok_ = true;
};

// The table file's root object; nothing (with a log line) when the file is missing or is not an
// object of JSON.
std::optional<Json> ReadRoot(const fs::path& file) {
  std::string error;
  std::optional<Json> json = engine::Content::ReadJson(file, error);
  if (!json) {
    engine::Log::Problem(error + "; the table stays empty");
    return std::nullopt;
  }
  if (!json->is_object()) {
    engine::Log::Problem(file.string() + ": expected an object of tables; the table stays empty");
    return std::nullopt;
  }
  return json;
}

// Reads each object of the list member `list`; `read` fills one record from its entry and the
// record is kept when the entry had no bad field.
template <class Record, class Read>
std::vector<Record> ReadList(const fs::path& file, const Json& root, const char* list, Read read) {
  std::vector<Record> out;
  const auto it = root.find(list);
  if (it == root.end()) return out;
  if (!it->is_array()) {
    engine::Log::Problem(file.string() + ": " + list + ": expected a list; the list stays empty");
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& item = (*it)[i];
    Entry entry(file, std::string(list) + "[" + std::to_string(i) + "]", item);
    if (!item.is_object()) {
      entry.Error("entry", "expected an object");
      continue;
    }
    Record record;
    read(entry, record);
    if (entry.ok()) out.push_back(record);
  }
  return out;
}

// Reads the root's own fields into `record` (a table of settings rather than lists); a bad
// field keeps the default of that table.
template <class Record, class Read>
Record ReadSettings(const fs::path& file, const Json& root, Read read) {
  Entry entry(file, "settings", root);
  Record candidate;
  read(entry, candidate);
  return entry.ok() ? candidate : Record{};
}

// Ids must be unique within a list: a second entry with an id already read is left out.
template <class Record, class Id>
void DropRepeatedIds(const fs::path& file, const char* list, std::vector<Record>& records, Id id) {
  std::set<int> seen;
  std::erase_if(records, [&](const Record& r) {
    if (seen.insert(id(r)).second) return false;
    engine::Log::Problem(file.string() + ": " + list + ": id " + std::to_string(id(r)) +
                         " appears twice; the second entry is left out");
    return true;
  });
}

const std::map<std::string, TypeEquipment, std::less<>> ITEM_KINDS = {
    {"HAT", TypeEquipment::HAT}, {"SKIN", TypeEquipment::SKIN}, {"PET", TypeEquipment::PET},
    {"SKILL", TypeEquipment::SKILL}, {"COIN", TypeEquipment::COIN}};
const std::map<std::string, TypeGift, std::less<>> GIFT_KINDS = {
    {"GOLD", TypeGift::GOLD}, {"MINI_CEW", TypeGift::MINI_CEW}, {"X5_GOLD", TypeGift::X5_GOLD},
    {"REMOVE_ADS", TypeGift::REMOVE_ADS}, {"HAT", TypeGift::HAT}, {"SKIN", TypeGift::SKIN}, {"PET", TypeGift::PET}};
const std::map<std::string, EventUnlockType, std::less<>> EVENT_UNLOCKS = {{"COIN", EventUnlockType::COIN},
                                                                           {"VIDEO", EventUnlockType::VIDEO}};
const std::map<std::string, TypeUnlockSkin, std::less<>> UNLOCK_WAYS = {
    {"SPIN", TypeUnlockSkin::SPIN}, {"COIN", TypeUnlockSkin::COIN}, {"VIDEO", TypeUnlockSkin::VIDEO}};

int ReadUnlockWays(Entry& entry) {
  const auto it = entry.json().find("typeUnlock");
  if (it == entry.json().end()) return 0;
  int ways = 0;
  if (it->is_array()) {
    for (const Json& name : *it) {
      const auto found = name.is_string() ? UNLOCK_WAYS.find(name.get<std::string>()) : UNLOCK_WAYS.end();
      if (found == UNLOCK_WAYS.end()) {
        entry.Error("typeUnlock", "expected a list of SPIN, COIN, VIDEO, found " + it->dump());
        return 0;
      }
      ways |= static_cast<int>(found->second);
    }
    return ways;
  }
  entry.Error("typeUnlock", "expected a list of SPIN, COIN, VIDEO, found " + it->dump());
  return 0;
}

// A price is needed exactly for the ways the item is sold: gold for COIN, videos for VIDEO.
void ReadShopItem(Entry& entry, DataShop& item) {
  item.idSkin = entry.Int("idSkin", std::nullopt, 0);
  item.typeUnlock = ReadUnlockWays(entry);
  const bool byCoin = item.Has(TypeUnlockSkin::COIN);
  const bool byVideo = item.Has(TypeUnlockSkin::VIDEO);
  item.numberCoinUnlock = entry.Int("numberCoinUnlock", byCoin ? std::nullopt : std::optional(0), 0);
  item.numberVideoUnlock = entry.Int("numberVideoUnlock", byVideo ? std::nullopt : std::optional(0), byVideo ? 1 : 0);
  item.levelUnlock = entry.Int("levelUnlock", 0, 0);
}

void ReadReward(Entry& entry, RewardEndGame& reward) {
  reward.Type = entry.Enum("Type", ITEM_KINDS, std::optional<TypeEquipment>());
  reward.Id = entry.Int("Id", std::nullopt, 0);
  reward.NumberWin = entry.Int("NumberWin", std::nullopt, 1);
  reward.NumberCoinReplace = entry.Int("NumberCoinReplace", 0, 0);
}

void ReadWheelSlot(Entry& entry, DataRewardLuckyWheel& slot) {
  slot.Type = entry.Enum("Type", GIFT_KINDS, std::optional<TypeGift>());
  const bool isItem = slot.Type == TypeGift::HAT || slot.Type == TypeGift::SKIN || slot.Type == TypeGift::PET;
  slot.IdType = entry.Int("IdType", isItem ? std::nullopt : std::optional(0), 0);
  slot.Amount = entry.Int("Amount", slot.Type == TypeGift::GOLD ? std::nullopt : std::optional(0), 0);
  slot.NumberCoinReplace = entry.Int("NumberCoinReplace", 0, 0);
}

void ReadEventItem(Entry& entry, ItemEventData& item) {
  item.Id = entry.Int("Id", std::nullopt, 0);
  item.UnlockType = entry.Enum("UnlockType", EVENT_UNLOCKS, std::optional<EventUnlockType>());
  const bool byCoin = item.UnlockType == EventUnlockType::COIN;
  item.goldPrice = entry.Int("goldPrice", byCoin ? std::nullopt : std::optional(0), 0);
  item.videoPrice = entry.Int("videoPrice", byCoin ? std::optional(1) : std::nullopt, 1);
}

void ReadSkinLook(Entry& entry, SkinLook& look) {
  const auto name = entry.json().find("name");
  if (name == entry.json().end() || !name->is_string()) {
    entry.Error("name", "expected the skin's name as text");
  } else {
    look.name = name->get<std::string>();
  }
  look.primary = entry.Numbers("primaryColor", 3, 4, look.primary);
  look.secondary = entry.Numbers("secondaryColor", 3, 4, look.secondary);
  look.accent = entry.Numbers("accentColor", 3, 4, look.accent);
}

engine::BillboardPicture ReadPicture(Entry& entry) {
  const auto it = entry.json().find("picture");
  if (it != entry.json().end() && it->is_string()) {
    for (int i = 0; i < engine::BILLBOARD_PICTURE_COUNT; ++i) {
      if (*it == engine::BILLBOARD_PICTURE_NAMES[i]) return static_cast<engine::BillboardPicture>(i);
    }
  }
  entry.Error("picture", "expected a symbol name (Disc, Ring, Star, ...), found " +
                             (it == entry.json().end() ? std::string("nothing") : it->dump()));
  return engine::BillboardPicture::Disc;
}

// A picture's strokes sit one level below the picture; a bad stroke leaves the whole picture
// out, since a face missing its eyes is not the picture the shop sells.
void ReadNextBotImage(const fs::path& file, Entry& entry, NextBotImage& image) {
  const auto name = entry.json().find("name");
  if (name != entry.json().end() && name->is_string()) image.name = name->get<std::string>();
  const auto strokes = entry.json().find("strokes");
  if (strokes == entry.json().end() || !strokes->is_array() || strokes->empty()) {
    entry.Error("strokes", "expected a list of strokes");
    return;
  }
  for (size_t i = 0; i < strokes->size(); ++i) {
    const Json& item = (*strokes)[i];
    Entry stroke(file, entry.where() + ".strokes[" + std::to_string(i) + "]", item);
    NextBotStroke out;
    if (!item.is_object()) {
      stroke.Error("stroke", "expected an object");
    } else {
      out.picture = ReadPicture(stroke);
      out.color = stroke.Numbers("color", 3, 4, out.color);
      const engine::Vector4 size = stroke.Numbers("size", 2, 2, engine::Vector4(1));
      const engine::Vector4 offset = stroke.Numbers("offset", 2, 2, engine::Vector4(0));
      out.size = {size.x, size.y};
      out.offset = {offset.x, offset.y};
    }
    if (!stroke.ok()) {
      entry.Error("strokes", "stroke " + std::to_string(i) + " is bad");
      return;
    }
    image.strokes.push_back(out);
  }
}

DataShopSkin ReadShop(const fs::path& file) {
  DataShopSkin shop;
  const std::optional<Json> root = ReadRoot(file);
  if (!root) return shop;
  const struct {
    const char* list;
    std::vector<DataShop>* out;
  } lists[] = {{"listDataShopHats", &shop.listDataShopHats},
               {"listDataShopSkins", &shop.listDataShopSkins},
               {"listDataShopPets", &shop.listDataShopPets},
               {"listDataShopSkills", &shop.listDataShopSkills}};
  for (const auto& l : lists) {
    *l.out = ReadList<DataShop>(file, *root, l.list, ReadShopItem);
    DropRepeatedIds(file, l.list, *l.out, [](const DataShop& d) { return d.idSkin; });
  }
  return shop;
}

DataTextureSkin ReadSkins(const fs::path& file) {
  DataTextureSkin skins;
  const std::optional<Json> root = ReadRoot(file);
  if (!root) return skins;
  skins.skinTextures = ReadList<SkinLook>(file, *root, "skinTextures", ReadSkinLook);
  skins.skinTextureKiller = ReadList<SkinLook>(file, *root, "skinTextureKiller", ReadSkinLook);
  return skins;
}

DataLuckyWheel ReadLuckyWheel(const fs::path& file) {
  DataLuckyWheel wheel;
  const std::optional<Json> root = ReadRoot(file);
  if (!root) return wheel;
  wheel = ReadSettings<DataLuckyWheel>(file, *root, [](Entry& e, DataLuckyWheel& w) {
    w.NumberSpinDaily = e.Int("NumberSpinDaily", w.NumberSpinDaily, 0, 1000);
  });
  wheel.ListDataRewrds = ReadList<DataRewardLuckyWheel>(file, *root, "ListDataRewrds", ReadWheelSlot);
  wheel.ListDataReceiveFrees = ReadList<RewardEndGame>(file, *root, "ListDataReceiveFrees", ReadReward);
  return wheel;
}

DataRewardEndGame ReadRewardEndGame(const fs::path& file) {
  DataRewardEndGame chain;
  if (const std::optional<Json> root = ReadRoot(file)) chain.Datas = ReadList<RewardEndGame>(file, *root, "Datas", ReadReward);
  return chain;
}

// A gold range whose top lies under its bottom is an error of the range's upper field.
void CheckRange(Entry& e, int min, int max, const char* maxField) {
  if (max < min) e.Error(maxField, "is below the range's lower end " + std::to_string(min));
}

DataDailyGift ReadDailyGift(const fs::path& file) {
  const std::optional<Json> root = ReadRoot(file);
  if (!root) return {};
  return ReadSettings<DataDailyGift>(file, *root, [](Entry& e, DataDailyGift& g) {
    g.goldMin = e.Int("goldMin", g.goldMin, 0);
    g.goldMax = e.Int("goldMax", g.goldMax, 0);
    CheckRange(e, g.goldMin, g.goldMax, "goldMax");
  });
}

DataChestKey ReadChestKey(const fs::path& file) {
  const std::optional<Json> root = ReadRoot(file);
  if (!root) return {};
  return ReadSettings<DataChestKey>(file, *root, [](Entry& e, DataChestKey& c) {
    c.numberChests = e.Int("numberChests", c.numberChests, 1, 64);
    c.goldMin = e.Int("goldMin", c.goldMin, 0);
    c.goldMax = e.Int("goldMax", c.goldMax, 0);
    c.keysPerVideo = e.Int("keysPerVideo", c.keysPerVideo, 1, 64);
    c.maxVideos = e.Int("maxVideos", c.maxVideos, 0, 64);
    CheckRange(e, c.goldMin, c.goldMax, "goldMax");
  });
}

ShopEventData ReadShopEvent(const fs::path& file) {
  ShopEventData shop;
  const std::optional<Json> root = ReadRoot(file);
  if (!root) return shop;
  shop.nextbotDatas = ReadList<ItemEventData>(file, *root, "nextbotDatas", ReadEventItem);
  shop.eventSkinDatas = ReadList<ItemEventData>(file, *root, "eventSkinDatas", ReadEventItem);
  DropRepeatedIds(file, "nextbotDatas", shop.nextbotDatas, [](const ItemEventData& d) { return d.Id; });
  DropRepeatedIds(file, "eventSkinDatas", shop.eventSkinDatas, [](const ItemEventData& d) { return d.Id; });
  return shop;
}

NextBotData ReadNextBots(const fs::path& file) {
  NextBotData data;
  if (const std::optional<Json> root = ReadRoot(file)) {
    data.images = ReadList<NextBotImage>(file, *root, "images",
                                         [&](Entry& e, NextBotImage& image) { ReadNextBotImage(file, e, image); });
  }
  return data;
}

// Rewards and event items name items of other tables; one naming an item nobody sells or draws
// would pay out something that does not exist.
template <class Record, class Known>
void DropUnknownItems(const fs::path& file, const char* list, std::vector<Record>& records, Known known) {
  std::erase_if(records, [&](const Record& r) {
    const std::optional<std::string> unknown = known(r);
    if (!unknown) return false;
    engine::Log::Problem(file.string() + ": " + list + ": " + *unknown + " is not in the shop's tables; the entry is left out");
    return true;
  });
}

std::optional<std::string> UnknownReward(const EconomyTables& tables, const RewardEndGame& r) {
  if (tables.KnowsItem(r.Type, r.Id)) return std::nullopt;
  return std::string(TypeEquipmentName(r.Type)) + " " + std::to_string(r.Id);
}

std::optional<TypeEquipment> ItemOfGift(TypeGift gift) {
  switch (gift) {
    case TypeGift::HAT: return TypeEquipment::HAT;
    case TypeGift::SKIN: return TypeEquipment::SKIN;
    case TypeGift::PET: return TypeEquipment::PET;
    default: return std::nullopt;
  }
}

void CheckReferences(const fs::path& dataDir, EconomyTables& t) {
  DropUnknownItems(dataDir / "ShopCharacter.json", "listDataShopSkins", t.shop.listDataShopSkins,
                   [&t](const DataShop& item) -> std::optional<std::string> {
                     if (t.KnowsItem(TypeEquipment::SKIN, item.idSkin)) return std::nullopt;
                     return "the look of SKIN " + std::to_string(item.idSkin);
                   });
  const auto reward = [&t](const RewardEndGame& r) { return UnknownReward(t, r); };
  DropUnknownItems(dataDir / "RewardEndGame.json", "Datas", t.rewardEndGame.Datas, reward);
  DropUnknownItems(dataDir / "LuckyWheel.json", "ListDataReceiveFrees", t.luckyWheel.ListDataReceiveFrees, reward);
  DropUnknownItems(dataDir / "LuckyWheel.json", "ListDataRewrds", t.luckyWheel.ListDataRewrds,
                   [&t](const DataRewardLuckyWheel& slot) -> std::optional<std::string> {
                     const std::optional<TypeEquipment> item = ItemOfGift(slot.Type);
                     if (!item || t.KnowsItem(*item, slot.IdType)) return std::nullopt;
                     return std::string(TypeEquipmentName(*item)) + " " + std::to_string(slot.IdType);
                   });
  DropUnknownItems(dataDir / "ShopEvent.json", "eventSkinDatas", t.shopEvent.eventSkinDatas,
                   [&t](const ItemEventData& item) -> std::optional<std::string> {
                     if (t.KnowsItem(TypeEquipment::SKIN, item.Id)) return std::nullopt;
                     return "SKIN " + std::to_string(item.Id);
                   });
  DropUnknownItems(dataDir / "ShopEvent.json", "nextbotDatas", t.shopEvent.nextbotDatas,
                   [&t](const ItemEventData& item) -> std::optional<std::string> {
                     if (t.nextBotData.Image(item.Id)) return std::nullopt;
                     return "nextbot picture " + std::to_string(item.Id);
                   });
}

}  // namespace

EconomyTables EconomyTables::Load(const fs::path& dataDir) {
  EconomyTables tables;
  tables.shop = ReadShop(dataDir / "ShopCharacter.json");
  tables.skins = ReadSkins(dataDir / "Skins.json");
  tables.luckyWheel = ReadLuckyWheel(dataDir / "LuckyWheel.json");
  tables.rewardEndGame = ReadRewardEndGame(dataDir / "RewardEndGame.json");
  tables.dailyGift = ReadDailyGift(dataDir / "DailyGift.json");
  tables.chestKey = ReadChestKey(dataDir / "ChestKey.json");
  tables.shopEvent = ReadShopEvent(dataDir / "ShopEvent.json");
  tables.nextBotData = ReadNextBots(dataDir / "NextBotData.json");
  CheckReferences(dataDir, tables);
  return tables;
}

const EconomyTables& EconomyTables::Shared() {
  static fs::path readFrom;
  static EconomyTables tables;
  const fs::path dataDir = engine::Content::Root() / "data";
  if (readFrom != dataDir) {
    tables = Load(dataDir);
    readFrom = dataDir;
  }
  return tables;
}

}  // namespace hh
