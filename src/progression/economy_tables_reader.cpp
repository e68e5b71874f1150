// Reading the economy's tables through the shared JSON reader. Every field is checked for its
// type and range; an entry with a bad field is reported (file, entry, field, what is wrong) and
// left out of its list, so a broken price never sells an item for nothing. A missing or
// unreadable file leaves its table at the defaults. This file is the only one that reads the
// tables' JSON.

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "progression/economy_tables.h"

namespace hh {

namespace {

using engine::JsonObject;
using engine::Range;
namespace fs = std::filesystem;

// One table file being read. Each entry of a list is read whole and kept only when none of its
// fields was bad; the reader's errors are logged as they come, those of a dropped entry saying
// so.
class TableFile {
 public:
  explicit TableFile(const fs::path& file) : file_(file) {
    std::string error;
    document_ = engine::ReadJsonFile(file, error);
    if (!document_) {
      engine::Log::Problem(error + "; the table stays empty");
      return;
    }
    reader_.emplace(*document_, file.string());
    if (!document_->is_object()) {
      engine::Log::Problem(file.string() + ": expected an object of tables; the table stays empty");
      reader_.reset();
      document_.reset();
    }
  }
  ~TableFile() { LogNew(""); }
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  explicit operator bool() const { return document_.has_value(); }
  const fs::path& file() const { return file_; }
  JsonObject Root() { return reader_->Root(); }

  // Reads the objects of the list `list`; `read` fills a record from its entry.
  template <class Record, class Read>
  std::vector<Record> List(const char* list, Read read) {
    std::vector<Record> out;
    for (const JsonObject& entry : Root().Objects(list)) {
      LogNew("");
      Record record;
      read(entry, record);
      if (!LogNew("; the entry is left out")) out.push_back(record);
    }
    return out;
  }

  // Reads the root's own fields into a record of settings; one bad field keeps every default.
  template <class Record, class Read>
  Record Settings(Read read) {
    LogNew("");
    Record candidate;
    read(Root(), candidate);
    return LogNew("; the table keeps its defaults") ? Record{} : candidate;
  }

 private:
  // Logs the errors recorded since the last call, each with `consequence`; true when there were.
  bool LogNew(const char* consequence) {
    if (!reader_) return false;
    const std::vector<std::string>& errors = reader_->errors();
    const bool any = logged_ < errors.size();
    for (; logged_ < errors.size(); ++logged_) engine::Log::Problem(errors[logged_] + consequence);
    return any;
  }

  fs::path file_;
  std::optional<engine::Json> document_;
  std::optional<engine::JsonReader> reader_;
  size_t logged_ = 0;
};

const Range NOT_NEGATIVE = engine::AtLeast(0);
const Range POSITIVE = engine::AtLeast(1);

// A field that must be there: missing is an error of its entry.
int RequiredInt(const JsonObject& entry, const char* field, const Range& range) {
  entry.Require(field);
  return entry.Int(field, 0, range);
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

const std::vector<std::string_view> ITEM_KINDS = {"HAT", "SKIN", "PET", "SKILL", "COIN"};
const std::vector<std::string_view> GIFT_KINDS = {"GOLD", "MINI_CEW", "X5_GOLD", "REMOVE_ADS", "HAT", "SKIN", "PET"};
const std::vector<std::string_view> EVENT_UNLOCKS = {"COIN", "VIDEO"};
const std::vector<std::pair<std::string_view, TypeUnlockSkin>> UNLOCK_WAYS = {
    {"SPIN", TypeUnlockSkin::SPIN}, {"COIN", TypeUnlockSkin::COIN}, {"VIDEO", TypeUnlockSkin::VIDEO}};

// An enumeration member that must be there, by name.
template <class E>
E RequiredEnum(const JsonObject& entry, const char* field, const std::vector<std::string_view>& names) {
  entry.Require(field);
  return static_cast<E>(entry.Enum(field, names, 0));
}

int ReadUnlockWays(const JsonObject& entry) {
  int ways = 0;
  for (const std::string& name : entry.Strings("typeUnlock")) {
    const auto found = std::find_if(UNLOCK_WAYS.begin(), UNLOCK_WAYS.end(), [&](const auto& w) { return w.first == name; });
    if (found == UNLOCK_WAYS.end()) {
      entry.Error("typeUnlock", "expected a list of SPIN, COIN and VIDEO, got \"" + name + "\"");
      return 0;
    }
    ways |= static_cast<int>(found->second);
  }
  return ways;
}

// A price is needed exactly for the ways the item is sold: gold for COIN, videos for VIDEO.
void ReadShopItem(const JsonObject& entry, DataShop& item) {
  item.idSkin = RequiredInt(entry, "idSkin", NOT_NEGATIVE);
  item.typeUnlock = ReadUnlockWays(entry);
  if (item.Has(TypeUnlockSkin::COIN)) entry.Require("numberCoinUnlock");
  if (item.Has(TypeUnlockSkin::VIDEO)) entry.Require("numberVideoUnlock");
  item.numberCoinUnlock = entry.Int("numberCoinUnlock", 0, NOT_NEGATIVE);
  item.numberVideoUnlock = entry.Int("numberVideoUnlock", 0, item.Has(TypeUnlockSkin::VIDEO) ? POSITIVE : NOT_NEGATIVE);
  item.levelUnlock = entry.Int("levelUnlock", 0, NOT_NEGATIVE);
}

void ReadReward(const JsonObject& entry, RewardEndGame& reward) {
  reward.Type = RequiredEnum<TypeEquipment>(entry, "Type", ITEM_KINDS);
  reward.Id = RequiredInt(entry, "Id", NOT_NEGATIVE);
  reward.NumberWin = RequiredInt(entry, "NumberWin", POSITIVE);
  reward.NumberCoinReplace = entry.Int("NumberCoinReplace", 0, NOT_NEGATIVE);
}

void ReadWheelSlot(const JsonObject& entry, DataRewardLuckyWheel& slot) {
  slot.Type = RequiredEnum<TypeGift>(entry, "Type", GIFT_KINDS);
  const bool isItem = slot.Type == TypeGift::HAT || slot.Type == TypeGift::SKIN || slot.Type == TypeGift::PET;
  if (isItem) entry.Require("IdType");
  if (slot.Type == TypeGift::GOLD || slot.Type == TypeGift::MINI_CEW || slot.Type == TypeGift::X5_GOLD) {
    entry.Require("Amount");
  }
  slot.IdType = entry.Int("IdType", 0, NOT_NEGATIVE);
  slot.Amount = entry.Int("Amount", 0, NOT_NEGATIVE);
  slot.NumberCoinReplace = entry.Int("NumberCoinReplace", 0, NOT_NEGATIVE);
}

void ReadEventItem(const JsonObject& entry, ItemEventData& item) {
  item.Id = RequiredInt(entry, "Id", NOT_NEGATIVE);
  item.UnlockType = RequiredEnum<EventUnlockType>(entry, "UnlockType", EVENT_UNLOCKS);
  entry.Require(item.UnlockType == EventUnlockType::COIN ? "goldPrice" : "videoPrice");
  item.goldPrice = entry.Int("goldPrice", 0, NOT_NEGATIVE);
  item.videoPrice = entry.Int("videoPrice", 1, POSITIVE);
}

engine::Vector4 ReadColor(const JsonObject& entry, const char* field, engine::Vector4 fallback) {
  const std::vector<float> rgba = entry.Floats(field, engine::Between(0, 1));
  if (rgba.empty()) return fallback;
  if (rgba.size() < 3 || rgba.size() > 4) {
    entry.Error(field, "expected a colour of 3 or 4 numbers from 0 to 1");
    return fallback;
  }
  return {rgba[0], rgba[1], rgba[2], rgba.size() == 4 ? rgba[3] : 1.0f};
}

void ReadSkinLook(const JsonObject& entry, SkinLook& look) {
  entry.Require("name");
  look.name = entry.String("name", "");
  look.primary = ReadColor(entry, "primaryColor", look.primary);
  look.secondary = ReadColor(entry, "secondaryColor", look.secondary);
  look.accent = ReadColor(entry, "accentColor", look.accent);
}

const std::vector<std::string_view>& PictureNames() {
  static const std::vector<std::string_view> names(std::begin(engine::BILLBOARD_PICTURE_NAMES),
                                                   std::end(engine::BILLBOARD_PICTURE_NAMES));
  return names;
}

// A picture with a bad stroke is left out whole: a face missing its eyes is not the picture the
// shop sells.
void ReadNextBotImage(const JsonObject& entry, NextBotImage& image) {
  image.name = entry.String("name", "");
  const std::vector<JsonObject> strokes = entry.Objects("strokes");
  if (strokes.empty()) entry.Error("strokes", "expected a list of one or more strokes");
  for (const JsonObject& s : strokes) {
    NextBotStroke stroke;
    s.Require("picture");
    stroke.picture = static_cast<engine::BillboardPicture>(s.Enum("picture", PictureNames(), 0));
    stroke.color = ReadColor(s, "color", stroke.color);
    stroke.size = s.Vec2("size", stroke.size, engine::Above(0));
    stroke.offset = s.Vec2("offset", stroke.offset);
    image.strokes.push_back(stroke);
  }
}

// A table read from `file` by `fill`; at its defaults when the file cannot be read.
template <class Table, class Fill>
Table ReadTable(const fs::path& file, Fill fill) {
  Table out;
  TableFile table(file);
  if (table) fill(table, out);
  return out;
}

void FillShop(TableFile& table, DataShopSkin& shop) {
  const struct {
    const char* list;
    std::vector<DataShop>* out;
  } lists[] = {{"listDataShopHats", &shop.listDataShopHats},
               {"listDataShopSkins", &shop.listDataShopSkins},
               {"listDataShopPets", &shop.listDataShopPets},
               {"listDataShopSkills", &shop.listDataShopSkills}};
  for (const auto& l : lists) {
    *l.out = table.List<DataShop>(l.list, ReadShopItem);
    DropRepeatedIds(table.file(), l.list, *l.out, [](const DataShop& d) { return d.idSkin; });
  }
}

void FillSkins(TableFile& table, DataTextureSkin& skins) {
  skins.skinTextures = table.List<SkinLook>("skinTextures", ReadSkinLook);
  skins.skinTextureKiller = table.List<SkinLook>("skinTextureKiller", ReadSkinLook);
}

void FillLuckyWheel(TableFile& table, DataLuckyWheel& wheel) {
  wheel = table.Settings<DataLuckyWheel>([](const JsonObject& root, DataLuckyWheel& w) {
    w.NumberSpinDaily = root.Int("NumberSpinDaily", w.NumberSpinDaily, engine::Between(0, 1000));
  });
  wheel.ListDataRewrds = table.List<DataRewardLuckyWheel>("ListDataRewrds", ReadWheelSlot);
  wheel.ListDataReceiveFrees = table.List<RewardEndGame>("ListDataReceiveFrees", ReadReward);
}

void FillRewardEndGame(TableFile& table, DataRewardEndGame& chain) {
  chain.Datas = table.List<RewardEndGame>("Datas", ReadReward);
}

// A gold range whose top lies under its bottom is an error of the range's upper field.
void CheckRange(const JsonObject& root, int min, int max, const char* maxField) {
  if (max < min) root.Error(maxField, "is below the range's lower end " + std::to_string(min));
}

void FillDailyGift(TableFile& table, DataDailyGift& gift) {
  gift = table.Settings<DataDailyGift>([](const JsonObject& root, DataDailyGift& g) {
    g.goldMin = root.Int("goldMin", g.goldMin, NOT_NEGATIVE);
    g.goldMax = root.Int("goldMax", g.goldMax, NOT_NEGATIVE);
    CheckRange(root, g.goldMin, g.goldMax, "goldMax");
  });
}

void FillChestKey(TableFile& table, DataChestKey& chest) {
  chest = table.Settings<DataChestKey>([](const JsonObject& root, DataChestKey& c) {
    c.numberChests = root.Int("numberChests", c.numberChests, engine::Between(1, 64));
    c.goldMin = root.Int("goldMin", c.goldMin, NOT_NEGATIVE);
    c.goldMax = root.Int("goldMax", c.goldMax, NOT_NEGATIVE);
    c.keysPerVideo = root.Int("keysPerVideo", c.keysPerVideo, engine::Between(1, 64));
    c.maxVideos = root.Int("maxVideos", c.maxVideos, engine::Between(0, 64));
    CheckRange(root, c.goldMin, c.goldMax, "goldMax");
  });
}

void FillShopEvent(TableFile& table, ShopEventData& shop) {
  for (auto [list, out] : {std::pair{"nextbotDatas", &shop.nextbotDatas}, std::pair{"eventSkinDatas", &shop.eventSkinDatas}}) {
    *out = table.List<ItemEventData>(list, ReadEventItem);
    DropRepeatedIds(table.file(), list, *out, [](const ItemEventData& d) { return d.Id; });
  }
}

void FillNextBots(TableFile& table, NextBotData& data) { data.images = table.List<NextBotImage>("images", ReadNextBotImage); }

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
  tables.shop = ReadTable<DataShopSkin>(dataDir / "ShopCharacter.json", FillShop);
  tables.skins = ReadTable<DataTextureSkin>(dataDir / "Skins.json", FillSkins);
  tables.luckyWheel = ReadTable<DataLuckyWheel>(dataDir / "LuckyWheel.json", FillLuckyWheel);
  tables.rewardEndGame = ReadTable<DataRewardEndGame>(dataDir / "RewardEndGame.json", FillRewardEndGame);
  tables.dailyGift = ReadTable<DataDailyGift>(dataDir / "DailyGift.json", FillDailyGift);
  tables.chestKey = ReadTable<DataChestKey>(dataDir / "ChestKey.json", FillChestKey);
  tables.shopEvent = ReadTable<ShopEventData>(dataDir / "ShopEvent.json", FillShopEvent);
  tables.nextBotData = ReadTable<NextBotData>(dataDir / "NextBotData.json", FillNextBots);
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
