/*
 * Checks what the player's stored data reads as when fresh, after ordinary changes and when a
 * record is damaged. PlayerDataManager turns its calls into keys and JSON text in Prefs, and the
 * tests look at both sides: the value returned and the text stored. Profile sits above it, adding
 * gold and keys and granting the starting skill. Each test opens an empty store in memory before
 * the manager is made and closes it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"

using namespace hh;
using engine::Prefs;

namespace {

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store must be open before the manager exists, and being in memory it neither reads nor
    // changes real saves.
    Prefs::OpenInMemory();
    data = &engine.CreateGameObject("PlayerDataManager").AddComponent<PlayerDataManager>();
  }
  void TearDown() override { Prefs::Close(); }

  engine::Engine engine;
  PlayerDataManager* data = nullptr;
};

TEST_F(PlayerDataTest, FreshInstallReadsTheDefaults) {
  // Its construction matters even though it is not used again: it grants skill 0, which is checked
  // below.
  Profile profile;
  EXPECT_EQ(data->GetGold(), 0);
  EXPECT_EQ(data->GetKey(), 0);
  EXPECT_EQ(data->GetMaxLevelReached(), 1);
  EXPECT_TRUE(data->GetSoundSetting());
  EXPECT_TRUE(data->GetMusicSetting());
  EXPECT_TRUE(data->GetVibrateSetting());
  EXPECT_TRUE(data->GetFreeSpin());
  // Minus one stands for none, because zero is a usable id.
  EXPECT_EQ(data->GetEquipNextbot(), -1);
  EXPECT_EQ(data->GetLastQuest(), -1);
  const Stats stats = data->GetStats();
  EXPECT_EQ(stats.speed + stats.atkSpeed + stats.damage + stats.hp + stats.armor, 0);
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::SKIN, 0));
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::SKILL, 0));  // granted by the profile
  for (TypeEquipment t : {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET, TypeEquipment::SKILL}) {
    EXPECT_EQ(data->GetIdEquipSkin(t), 0);
  }
  const DataLevel level = data->GetDataLevel();
  EXPECT_EQ(level.level, 1);
  EXPECT_EQ(level.displayLevel, 1);
}

TEST_F(PlayerDataTest, CoinsAndTheDefaultSkinCountAsUnlockedWithoutAnyKey) {
  // No unlock was stored for this id: coins are not something to own, so the answer does not
  // depend on the store.
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::COIN, 99));
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::SKIN, 0));
  EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 3));
  EXPECT_FALSE(Prefs::HasKey("DataTypeSkinCOIN99"));
  data->SetUnlockSkin(TypeEquipment::HAT, 3);
  // The key is the prefix, the kind's name and the id joined together. Changing any part would
  // lose the unlocks of existing saves.
  EXPECT_EQ(Prefs::GetInt("DataTypeSkinHAT3"), 1);
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::HAT, 3));
}

TEST_F(PlayerDataTest, OnlyASingleKeyOrAnyGoldChangeNotifiesTheTopBar) {
  Profile profile;
  std::vector<TypeItem> notified;
  data->actionUITop.Subscribe([&](TypeItem item) { notified.push_back(item); });
  profile.AddKey(3, "gift_box");
  EXPECT_EQ(profile.GetKey(), 3);
  // Three keys at once change the count silently; the single key added next is announced. Gold is
  // announced even when it goes down.
  EXPECT_TRUE(notified.empty());
  profile.AddKey(1, "Collectible");
  profile.AddGold(-50, "shop_skin");
  EXPECT_EQ(profile.GetKey(), 4);
  EXPECT_EQ(profile.GetGold(), -50);  // the add itself checks no bounds; spenders do
  EXPECT_EQ(notified, (std::vector<TypeItem>{TypeItem::Key, TypeItem::Coin}));
}

TEST_F(PlayerDataTest, MaxLevelReachedFollowsOnlyNormalLevelsAndNeverDrops) {
  DataLevel record;
  record.levelType = LevelType::Bonus;
  // Higher than the normal levels used below, so the record would be wrong at the end if a bonus
  // level counted.
  record.level = 12;
  data->SetDataLevel(record);
  EXPECT_EQ(data->GetMaxLevelReached(), 1);
  record.levelType = LevelType::NormalLevel;
  record.level = 9;
  data->SetDataLevel(record);
  // Going back to level 7 after 9 must leave the record at 9.
  record.level = 7;
  data->SetDataLevel(record);
  EXPECT_EQ(data->GetMaxLevelReached(), 9);
}

TEST_F(PlayerDataTest, StatsAreStoredInDeclarationOrderAndValuedByTheirStep) {
  Stats stats;
  stats.speed = 2;
  stats.damage = 1;
  data->SetStats(stats);
  // The exact text is compared, so reordering or renaming the fields shows up here as a change of
  // the save format.
  EXPECT_EQ(Prefs::GetString("Stats"), R"({"speed":2,"atkSpeed":0,"damage":1,"hp":0,"armor":0})");
  const Stats back = data->GetStats();
  // Speed is worth 0.075 a level, so level 2 gives 0.15; damage is worth 0.06 a level.
  EXPECT_FLOAT_EQ(back.GetValue(Stats::Type::Speed), 0.15f);
  EXPECT_FLOAT_EQ(back.GetValue(Stats::Type::Damage), 0.06f);
  EXPECT_THROW(back.GetValue(static_cast<Stats::Type>(9)), std::out_of_range);
}

TEST_F(PlayerDataTest, UnreadableRecordsReadAsFreshAndStayStoredUntilRewritten) {
  engine::LogCapture log;
  Prefs::SetString("Stats", "{not json");
  // Valid JSON with a value of the wrong type, where the record above is not JSON at all. Both
  // must fall back without an exception.
  Prefs::SetString("DataLevel", R"({"level": "three"})");
  EXPECT_EQ(data->GetStats().speed, 0);
  EXPECT_EQ(data->GetDataLevel().level, 1);
  EXPECT_EQ(Prefs::GetString("Stats"), "{not json");  // kept for whoever can read it
  EXPECT_EQ(Prefs::GetString("DataLevel"), R"({"level": "three"})");
  EXPECT_TRUE(log.Contains("\"Stats\""));
  EXPECT_TRUE(log.Contains("\"DataLevel\""));
  // A record of nothing but spaces also reads as fresh.
  Prefs::SetString("Stats", "   ");
  EXPECT_EQ(data->GetStats().hp, 0);
}

TEST_F(PlayerDataTest, StoredStatsOutsideTheirRangeReadAsFresh) {
  // A count past 32 bits must not wrap round (4294967299 would read as 3), nor may a level be
  // negative or not a number.
  for (const char* record : {R"({"speed": 4294967299})", R"({"armor": -1})", R"({"hp": 2.5e300})",
                             R"({"damage": "2"})"}) {
    // One capture per record, so a message about an earlier record cannot satisfy the check for
    // this one.
    engine::LogCapture log;
    Prefs::SetString("Stats", record);
    const Stats stats = data->GetStats();
    EXPECT_EQ(stats.speed, 0) << record;
    EXPECT_EQ(stats.armor, 0) << record;
    EXPECT_EQ(stats.hp, 0) << record;
    EXPECT_EQ(stats.damage, 0) << record;
    // The number 4294967299 is 2^32 + 3. A bad field must be reported, not just replaced by zero.
    EXPECT_TRUE(log.Contains("Stats")) << record;
  }
  // A record may name only some of the stats and still be read.
  Prefs::SetString("Stats", R"({"speed": 3, "armor": 2})");
  EXPECT_EQ(data->GetStats().speed, 3);
  EXPECT_EQ(data->GetStats().armor, 2);
}

TEST_F(PlayerDataTest, SkinDrawsCycleWithoutRepeatsAndHumanCycleResetsOnClear) {
  DataTextureSkin skins;
  skins.skinTextures = {{"a"}, {"b"}, {"c"}};
  std::vector<int> cycle;
  for (int i = 0; i < 3; ++i) cycle.push_back(data->GetIdSkinOtherPlayer(skins));
  // The order of the draws is random, so they are sorted to check only that the three ids came up
  // once each.
  std::sort(cycle.begin(), cycle.end());
  EXPECT_EQ(cycle, (std::vector<int>{0, 1, 2}));
  data->GetIdSkinOtherPlayer(skins);
  // The list holds the ids still to be drawn: the fourth draw refilled it with three and took one,
  // leaving two.
  EXPECT_EQ(data->listIdSkin.size(), 2u);  // the fourth draw opened a new cycle
  data->ClearListIdSkin();
  EXPECT_TRUE(data->listIdSkin.empty());
}

TEST_F(PlayerDataTest, EquippingWritesTheIdEvenWhenRedressingFails) {
  // Stands in for a listener that cannot dress the player yet. Its exception must not reach the
  // caller or undo the stored choice.
  data->onEquipChanged.Subscribe([](TypeEquipment, int) { throw std::runtime_error("no player yet"); });
  data->SetIdEquipSkin(TypeEquipment::SKILL, 2);
  EXPECT_EQ(Prefs::GetInt("DataEquipSkinSKILL"), 2);
}

TEST_F(PlayerDataTest, ASecondInstanceIsDiscarded) {
  auto& second = engine.CreateGameObject("Another").AddComponent<PlayerDataManager>();
  // Runs one frame, giving the manager the chance to drop the newcomer before the check that the
  // first one is still the instance.
  engine.Step(1 / 60.0f);
  EXPECT_EQ(PlayerDataManager::Instance(), data);
  (void)second;
}

}  // namespace
