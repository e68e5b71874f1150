/*
 * Loads the economy's JSON tables through EconomyTables::Load and checks both what comes back and
 * what is logged. Two tests read the shipped data folder: one wants a silent log and a way to get
 * the sold items, the other wants low prices. The fixture tests write small files into a scratch
 * folder instead, load that folder, and compare the surviving entries with the log lines. Load
 * reports a problem and carries on without the bad part, so a LogCapture has to exist before the
 * call whose messages a test wants to see.
 */
#include "progression/economy_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "platform/scratch_dir.h"

using namespace hh;
using engine::LogCapture;
using testing_support::ScratchDir;

namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(HH_SOURCE_CONTENT_DIR) / "data";

TEST(EconomyTables, ShippedTablesReadWithoutAProblemAndSellEveryItemSomeWay) {
  LogCapture log;
  const EconomyTables t = EconomyTables::Load(SHIPPED);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  for (TypeEquipment kind : {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET, TypeEquipment::SKILL}) {
    SCOPED_TRACE(TypeEquipmentName(kind));
    ASSERT_FALSE(t.shop.List(kind).empty());
    for (const DataShop& item : t.shop.List(kind)) {
      // Item 0 of skins and skills is every player's from the start; everything else is sold.
      if (item.idSkin == 0 && (kind == TypeEquipment::SKIN || kind == TypeEquipment::SKILL)) continue;
      // The ways to unlock are tested as one number holding a set; zero would mean that nothing in
      // the game gives the item.
      EXPECT_NE(item.typeUnlock, 0) << "item " << item.idSkin;
      if (item.Has(TypeUnlockSkin::COIN)) {
        EXPECT_GT(item.numberCoinUnlock, 0) << "item " << item.idSkin;
      }
    }
  }
  EXPECT_EQ(t.luckyWheel.ListDataRewrds.size(), 8u);  // the wheel has eight pieces
  EXPECT_FALSE(t.rewardEndGame.Datas.empty());
  EXPECT_FALSE(t.shopEvent.nextbotDatas.empty());
  EXPECT_FALSE(t.shopEvent.eventSkinDatas.empty());
  // Only the counts are compared here. That an event entry names an existing picture is checked by
  // Load itself, which would have logged a line and failed the empty-log check above.
  EXPECT_GE(t.nextBotData.images.size(), t.shopEvent.nextbotDatas.size());
}

// A player who wins about half the matches earns 50 gold a match from wins alone; something in
// the shop (an upgrade or the cheapest item) must be in reach within a few matches.
TEST(EconomyTables, TheCheapestItemsAreAFewMatchesOfWinningAway) {
  const EconomyTables t = EconomyTables::Load(SHIPPED);
  // Starts above any sensible price (1073741824). If no hat were sold for coins the value would
  // stay there and the final check would fail, rather than pass for lack of data.
  int cheapestHat = 1 << 30;
  for (const DataShop& hat : t.shop.listDataShopHats) {
    if (hat.Has(TypeUnlockSkin::COIN)) cheapestHat = std::min(cheapestHat, hat.numberCoinUnlock);
  }
  const int goldPerMatch = 100 / 2;
  // With 50 gold a match the limit is 4 x 50 = 200 gold. Only hats are looked at, so a cheaper
  // item of another kind does not help this test pass.
  EXPECT_LE(cheapestHat, 4 * goldPerMatch);
}

class BadTableTest : public ::testing::Test {
 protected:
  // Writes a shop table of one list holding `entry` after a good entry, and reads it back.
  EconomyTables WithHat(const std::string& entry) {
    // The good entry is always index 0 with id 1 and price 100, and the tested entry is index 1.
    // The text of `entry` goes in unchanged, so it may be something other than an object.
    dir.Write("ShopCharacter.json", R"({"listDataShopHats": [{"idSkin": 1, "typeUnlock": ["COIN"],
        "numberCoinUnlock": 100}, )" + entry + "]}");
    return EconomyTables::Load(dir.path());
  }
  // gtest builds a new fixture for each test, so a file written by one test is not there for the
  // next.
  ScratchDir dir;
};

TEST_F(BadTableTest, AShopEntryWithABadFieldIsLoggedByFileEntryAndFieldAndLeftOut) {
  // The second and third columns are pieces of text that must both occur in the logged line. The
  // second is usually a field name, but for a repeated id it is the id, and for an entry that is
  // not an object it is the list position.
  const struct {
    const char* entry;
    const char* field;
    const char* problem;
  } cases[] = {
      {R"({"idSkin": 2, "typeUnlock": ["COIN"]})", "numberCoinUnlock", "missing"},
      {R"({"idSkin": 2, "typeUnlock": ["COIN"], "numberCoinUnlock": -5})", "numberCoinUnlock", "got -5"},
      {R"({"idSkin": 2, "typeUnlock": ["COIN"], "numberCoinUnlock": "150"})", "numberCoinUnlock", "whole number"},
      {R"({"idSkin": 2, "typeUnlock": ["VIDEO"], "numberVideoUnlock": 0})", "numberVideoUnlock", "got 0"},
      {R"({"idSkin": 2, "typeUnlock": ["GOLD"], "numberCoinUnlock": 5})", "typeUnlock", "expected a list"},
      {R"({"typeUnlock": ["COIN"], "numberCoinUnlock": 5})", "idSkin", "missing"},
      {R"({"idSkin": 1, "typeUnlock": ["COIN"], "numberCoinUnlock": 5})", "id 1", "twice"},
      {R"("a hat")", "listDataShopHats[1]", "expected an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // A new capture for each case, because the count of one line below must not include the lines
    // of earlier cases.
    LogCapture log;
    const EconomyTables t = WithHat(c.entry);
    ASSERT_EQ(t.shop.listDataShopHats.size(), 1u);  // the good entry stays, the bad one is out
    // The price tells which entry survived. In the repeated-id case both have id 1, and 100 rather
    // than 5 shows that the first one read wins.
    EXPECT_EQ(t.shop.listDataShopHats[0].numberCoinUnlock, 100);
    // Exactly one line per bad entry: a single mistake must not set off follow-up messages about
    // the same file.
    ASSERT_EQ(log.Count("ShopCharacter.json"), 1);  // the other tables are simply missing here
    std::string line;
    for (const std::string& l : log.lines()) {
      if (l.find("ShopCharacter.json") != std::string::npos) line = l;
    }
    EXPECT_NE(line.find("listDataShopHats"), std::string::npos) << line;
    EXPECT_NE(line.find(c.field), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  }
}

TEST_F(BadTableTest, RewardsAndEventItemsNamingNothingTheShopHasAreLeftOut) {
  // The shop offers hat 1 and skins 0 and 3, and no pets. Skin 0 has no typeUnlock and is still
  // accepted, as the size check below shows.
  dir.Write("ShopCharacter.json", R"({"listDataShopHats": [{"idSkin": 1, "typeUnlock": ["SPIN"]}],
      "listDataShopSkins": [{"idSkin": 0}, {"idSkin": 3, "typeUnlock": ["SPIN"]}]})");
  // One texture gives a look to skin 0 only, so skin 3 is dropped although its shop entry is well
  // formed.
  dir.Write("Skins.json", R"({"skinTextures": [{"name": "Plain"}]})");
  // Only the first reward can be resolved: hat 9 and skin 4 appear in no shop list.
  dir.Write("RewardEndGame.json", R"({"Datas": [{"Type": "HAT", "Id": 1, "NumberWin": 2},
      {"Type": "HAT", "Id": 9, "NumberWin": 2}, {"Type": "SKIN", "Id": 4, "NumberWin": 2}]})");
  dir.Write("LuckyWheel.json", R"({"ListDataRewrds": [{"Type": "GOLD", "Amount": 10}, {"Type": "PET", "IdType": 0}]})");
  // The entry itself is complete. It falls because no NextBotData.json is written, which leaves
  // picture 0 without anything to refer to.
  dir.Write("ShopEvent.json", R"({"nextbotDatas": [{"Id": 0, "UnlockType": "COIN", "goldPrice": 5}]})");
  LogCapture log;
  const EconomyTables t = EconomyTables::Load(dir.path());
  ASSERT_EQ(t.rewardEndGame.Datas.size(), 1u);
  EXPECT_EQ(t.rewardEndGame.Datas[0].Id, 1);
  ASSERT_EQ(t.luckyWheel.ListDataRewrds.size(), 1u);
  EXPECT_TRUE(t.shopEvent.nextbotDatas.empty());  // no nextbot pictures at all
  ASSERT_EQ(t.shop.listDataShopSkins.size(), 1u);  // skin 3 has no look
  EXPECT_TRUE(log.Contains("Datas: HAT 9 is not in the shop's tables"));
  EXPECT_TRUE(log.Contains("Datas: SKIN 4 is not in the shop's tables"));
  EXPECT_TRUE(log.Contains("ListDataRewrds: PET 0"));
  EXPECT_TRUE(log.Contains("nextbotDatas: nextbot picture 0"));
  EXPECT_TRUE(log.Contains("listDataShopSkins: the look of SKIN 3"));
}

TEST_F(BadTableTest, AMissingOrBrokenFileLeavesItsTableEmptyOrAtItsDefaults) {
  dir.Write("LuckyWheel.json", "{ not json");
  // Zero is outside the allowed 1 to 64. The goldMin of 10 is given beside it to show that it is
  // discarded too, not mixed with defaults.
  dir.Write("ChestKey.json", R"({"numberChests": 0, "goldMin": 10})");
  // The two numbers are refused as a pair: a range from 300 to 100 has its upper end below its
  // lower end.
  dir.Write("DailyGift.json", R"({"goldMin": 300, "goldMax": 100})");
  LogCapture log;
  const EconomyTables t = EconomyTables::Load(dir.path());
  EXPECT_TRUE(t.shop.listDataShopHats.empty());
  EXPECT_TRUE(t.luckyWheel.ListDataRewrds.empty());
  // Compared with a default-built struct rather than a literal, so changing a default in the code
  // needs no change here.
  EXPECT_EQ(t.luckyWheel.NumberSpinDaily, DataLuckyWheel{}.NumberSpinDaily);
  EXPECT_EQ(t.chestKey.numberChests, DataChestKey{}.numberChests);  // one bad field: all defaults
  EXPECT_EQ(t.chestKey.goldMin, DataChestKey{}.goldMin);
  EXPECT_EQ(t.dailyGift.goldMax, DataDailyGift{}.goldMax);
  EXPECT_TRUE(log.Contains("ShopCharacter.json: file is missing"));
  EXPECT_TRUE(log.Contains("LuckyWheel.json: not valid JSON"));
  EXPECT_TRUE(log.Contains("field 'numberChests': expected a whole number from 1 to 64, got 0"));
  EXPECT_TRUE(log.Contains("field 'goldMax': is below the range's lower end 300"));
}

TEST_F(BadTableTest, ANextbotPictureWithABadStrokeIsLeftOutWhole) {
  // Three pictures, one of which may stay. "Bad" has an unknown shape in its second stroke, and
  // its first stroke must not survive alone as half a picture. "Empty" has nothing to draw.
  dir.Write("NextBotData.json", R"({"images": [
      {"name": "Good", "strokes": [{"picture": "Disc", "color": [1, 1, 0], "size": [2, 2]}]},
      {"name": "Bad", "strokes": [{"picture": "Disc"}, {"picture": "Hexagon"}]},
      {"name": "Empty", "strokes": []}]})");
  LogCapture log;
  const EconomyTables t = EconomyTables::Load(dir.path());
  ASSERT_EQ(t.nextBotData.images.size(), 1u);
  EXPECT_EQ(t.nextBotData.images[0].name, "Good");
  // The file gives three colour numbers; the fourth, the alpha, is filled in as 1.
  EXPECT_EQ(t.nextBotData.images[0].strokes[0].color, engine::Vector4(1, 1, 0, 1));
  EXPECT_TRUE(log.Contains("object 'images[1].strokes[1]', field 'picture'"));
  EXPECT_TRUE(log.Contains("object 'images[2]', field 'strokes'"));
}

}  // namespace
