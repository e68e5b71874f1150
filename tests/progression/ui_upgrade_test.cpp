/*
 * Checks the lobby's upgrade panel: which items it offers at a level, what they cost, and that a
 * purchase by gold or video reaches both the live stats and the saved ones. The panel works
 * directly on the Stats object it is given, so the tests read that object after each upgrade. The
 * last test gives it the stats of the match and follows an upgrade through to the player's
 * character.
 */
#include "progression/ui_upgrade.h"

#include <gtest/gtest.h>

#include <set>

#include "characters/health.h"
#include "engine/core/random.h"
#include "game/game_manager.h"
#include "progression/cosmetics_world.h"
#include "progression/economy_fixture.h"

using namespace hh;
using economy_test::EconomyTest;

namespace {

class UpgradeTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // A fixed seed makes any random choice the same on every run.
    engine::Random::InitState(3);
    // The two fifties are the first level's price and the rise per level.
    panel = std::make_unique<UIUpgrade>(*data, *profile, stats, 50, 50);
    panel->OnMessage.Subscribe([this](const std::string& m) { messages.push_back(m); });
  }
  // Collects the types on offer as numbers, so that the visits can be compared and added up.
  std::set<int> Shown() {
    std::set<int> shown;
    for (int t = 0; t < STATS_TYPE_COUNT; ++t) {
      if (panel->Item(static_cast<Stats::Type>(t)).shown) shown.insert(t);
    }
    return shown;
  }

  Stats stats;
  std::unique_ptr<UIUpgrade> panel;
  std::vector<std::string> messages;
};

TEST_F(UpgradeTest, TheDisplayLevelDecidesHowManyItemsShowAndTheFirstFourTakeTurns) {
  panel->OnEnable(2);
  EXPECT_TRUE(Shown().empty());
  std::multiset<int> turns;
  for (int visit = 0; visit < 4; ++visit) {
    // Levels 3 to 6 show two items each. Four visits make eight showings, which is twice for each
    // of the first four types; armor waits until level 7 shows all five.
    panel->OnEnable(3 + visit);
    const std::set<int> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown.count(static_cast<int>(Stats::Type::Armor)));
    turns.insert(shown.begin(), shown.end());
  }
  for (int t = 0; t < 4; ++t) EXPECT_EQ(turns.count(t), 2u) << t;  // two rounds, each item twice
  panel->OnEnable(7);
  EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(UpgradeTest, EachLevelCostsFiftyMoreAndGoldBuysItTogetherWithTheLevel) {
  // Set behind the panel's back, so InitAll() has to run before price and text follow.
  stats.armor = 3;
  panel->InitAll();
  UIUpgradeItem& armor = panel->Item(Stats::Type::Armor);
  // 50 + 3 * 50 = 200; after the purchase it is 50 + 4 * 50 = 250.
  EXPECT_EQ(armor.price(), 200);  // the fourth level
  EXPECT_EQ(armor.levelText(), "LV4");
  EXPECT_TRUE(armor.ShowsVideo());  // no gold yet
  profile->AddGold(200, "test");
  panel->InitAll();
  ASSERT_TRUE(armor.ShowsGold());
  armor.UpgradeByGold();
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_EQ(stats.armor, 4);
  EXPECT_EQ(data->GetStats().armor, 4);
  EXPECT_EQ(armor.levelText(), "LV5");
  EXPECT_EQ(armor.price(), 250);
  EXPECT_EQ(armor.effectPlays, 1);
  armor.UpgradeByGold();  // short of gold: nothing
  EXPECT_EQ(stats.armor, 4);
}

TEST_F(UpgradeTest, AVideoUpgradesAShownItemAndAFailedOneTellsThePlayer) {
  panel->OnEnable(7);
  NoNetwork();
  panel->Item(Stats::Type::Speed).WatchVideo();
  EXPECT_EQ(messages, (std::vector<std::string>{"No Internet!"}));
  settings() = FastSettings();
  VideosReady();
  panel->Item(Stats::Type::Speed).WatchVideo();
  // The video may be on screen straight after the click or within the next second, and both are
  // fine.
  ASSERT_TRUE(services->adScreen().IsShowing() || RunUntil([&] { return services->adScreen().IsShowing(); }, 1));
  EXPECT_EQ(services->adScreen().Showing()->placement, "video_reward_upgrade_Speed");
  ASSERT_TRUE(RunUntil([&] { return stats.speed == 1; }, 5));
  EXPECT_EQ(data->GetStats().speed, 1);
}

// The panel raises the stats the match reads: the next role the player takes runs faster and
// has more health.
TEST(UpgradeInMatch, AnUpgradeBoughtInTheLobbyChangesThePlayersCharacter) {
  economy_test::CosmeticsWorld world;
  // These stats are static and shared with other tests, so they are kept here and put back at the
  // end.
  const Stats saved = GameManager::stats;
  GameManager::stats = Stats{};
  Character& before = world.Ready(Role::Human, true);
  const float speedBefore = before.roleSpeed;
  const float healthBefore = before.GetHealth().MaxHealth;
  world.profile->AddGold(1000, "test");
  UIUpgrade panel(*world.data, *world.profile, GameManager::stats, 50, 50);
  panel.OnEnable(7);
  panel.Item(Stats::Type::Speed).UpgradeByGold();
  panel.Item(Stats::Type::Speed).UpgradeByGold();
  panel.Item(Stats::Type::HP).UpgradeByGold();
  // Two levels of speed cost 50 and 100, and the first level of health 50, as each type has its
  // own price.
  EXPECT_EQ(world.profile->GetGold(), 1000 - 50 - 100 - 50);
  // The character takes up the stats when it is given a role, so the same role is set again after
  // the upgrades.
  before.SetRole(Role::Human);
  EXPECT_FLOAT_EQ(before.roleSpeed, speedBefore + 2 * Stats::SpeedIncreasePerLevel);
  EXPECT_FLOAT_EQ(before.GetHealth().MaxHealth, healthBefore + Stats::HPIncreasePerLevel);
  EXPECT_FLOAT_EQ(PlayerStatValue(Stats::Type::Speed), 2 * Stats::SpeedIncreasePerLevel);
  GameManager::stats = saved;
  engine::Prefs::Close();
}

}  // namespace
