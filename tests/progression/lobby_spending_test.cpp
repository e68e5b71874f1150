// The autopilot's spending between matches, on the shipped game: arriving in the lobby it turns
// the free wheel, takes the daily gift and buys the cheapest item it can pay for, and its tally
// counts the gold that came in and went out.

#include <gtest/gtest.h>

#include "autopilot/lobby_spending.h"
#include "engine/core/random.h"
#include "game/game_fixture.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "ui/lobby/economy_host.h"

namespace {

using autopilot::LobbySpending;
using hh::TypeEquipment;

struct LobbySpendingTest : ::testing::Test, testing_support::GameFixture {
  LobbySpendingTest() : GameFixture([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {
    engine::Random::InitState(3);
    autopilot::InstallLobbySpending(engine);
  }
  void SetUp() override {
    ASSERT_TRUE(booted);
    ASSERT_TRUE(RunUntilLobby());
    Frames(2);
    ASSERT_NE(LobbySpending::Instance(), nullptr);
    ASSERT_NE(hh::EconomyHost::Get(), nullptr);
  }
  LobbySpending& spending() { return *LobbySpending::Instance(); }
  hh::Economy& economy() { return *hh::EconomyHost::Get(); }
  hh::PlayerDataManager& data() { return *hh::PlayerDataManager::Instance(); }
  int Gold() { return game().GetProfile().GetGold(); }
};

TEST_F(LobbySpendingTest, TheFirstArrivalTurnsTheFreeWheelAndTakesTheGift) {
  EXPECT_FALSE(economy().luckyWheel.CanSpinFree());
  EXPECT_FALSE(economy().dailyGift.IsUsable());
  EXPECT_FALSE(economy().popupReward.IsShown());  // what they won is claimed, not left showing
  // Whatever they paid is in the tally: gold, or an item that is now owned.
  EXPECT_EQ(spending().tally().earned - spending().tally().spent, Gold());
}

TEST_F(LobbySpendingTest, ItBuysTheCheapestItemItCanPayForAndOnlyThat) {
  // The first arrival may have bought the cheapest hat (150) already; the next is hat 1 (200).
  const int hat = data().GetUnlockSkin(TypeEquipment::HAT, 0) ? 1 : 0;
  const int price = hat == 0 ? 150 : 200;
  data().SetGold(price - 60);
  spending().Spend(economy());  // too little: nothing
  ASSERT_EQ(Gold(), price - 60);
  const int owned = LobbySpending::ItemsOwned(data());
  const autopilot::SpendingTally before = spending().tally();

  game().GetProfile().AddGold(70, "test");
  spending().Spend(economy());
  EXPECT_TRUE(data().GetUnlockSkin(TypeEquipment::HAT, hat));
  EXPECT_EQ(Gold(), 10);
  EXPECT_EQ(LobbySpending::ItemsOwned(data()), owned + 1);
  EXPECT_EQ(spending().tally().bought, before.bought + 1);
  EXPECT_EQ(spending().tally().earned, before.earned + 70);
  EXPECT_EQ(spending().tally().spent, before.spent + price);

  spending().Spend(economy());  // ten gold buys nothing
  EXPECT_EQ(Gold(), 10);
  EXPECT_EQ(spending().tally().bought, before.bought + 1);
}

}  // namespace
