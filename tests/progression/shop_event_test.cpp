/*
 * Buys, wears and removes items in the event shop, which has a tab of chasers and a tab of skins.
 * The fixture gives the shop one chaser for gold, one for videos and one skin for gold. Gold is
 * added behind the shop's back, so a test calls Init() before it expects the coin button to
 * follow. The last test needs no shop and checks the arithmetic of the scroll arrows.
 */
#include "progression/shop_event.h"

#include <gtest/gtest.h>

#include "progression/economy_fixture.h"

using namespace hh;
using economy_test::EconomyTest;

namespace {

// The one price goes into goldPrice for a COIN item and into videoPrice for any other.
ItemEventData EventItem(int id, EventUnlockType way, int price) {
  ItemEventData d;
  d.Id = id;
  d.UnlockType = way;
  (way == EventUnlockType::COIN ? d.goldPrice : d.videoPrice) = price;
  return d;
}

class ShopEventTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    eventTables.shopEvent.nextbotDatas = {EventItem(0, EventUnlockType::COIN, 800), EventItem(1, EventUnlockType::VIDEO, 3)};
    eventTables.shopEvent.eventSkinDatas = {EventItem(10, EventUnlockType::COIN, 1000)};
    shop = std::make_unique<UiShopEvent>(*data, *profile, eventTables);
    shop->OnMessage.Subscribe([this](const std::string& m) { messages.push_back(m); });
    shop->Show(true);
  }
  // Picks by place in the tab, not by id: Skin(0) is the item with id 10.
  ShopEventItem& Nextbot(size_t i) { return *shop->Tab(0).shopItems()[i]; }
  ShopEventItem& Skin(size_t i) { return *shop->Tab(1).shopItems()[i]; }

  EconomyTables eventTables;
  std::unique_ptr<UiShopEvent> shop;
  std::vector<std::string> messages;
};

TEST_F(ShopEventTest, OpensOnTheSkinTabWithEachItemsWayToBeBought) {
  EXPECT_EQ(shop->currentTab(), 1);
  EXPECT_TRUE(Nextbot(0).ShowsCoin());
  EXPECT_FALSE(Nextbot(0).ShowsVideo());
  EXPECT_EQ(Nextbot(0).priceText(), "800");
  EXPECT_TRUE(Nextbot(1).ShowsVideo());
  EXPECT_EQ(Nextbot(1).videoText(), "0/3");
  EXPECT_FALSE(static_cast<TabNextbot&>(shop->Tab(0)).ShowsCustomChaser());  // off unless the remote setting says
}

TEST_F(ShopEventTest, GoldJustShortLeavesTheCoinButtonUnusableAndEnoughBuysAndWears) {
  profile->AddGold(799, "test");
  shop->Init();
  EXPECT_TRUE(Nextbot(0).ShowsCoin());
  EXPECT_FALSE(Nextbot(0).CoinUsable());
  // The button is visible but unusable at 799 of 800, and a click that arrives anyway must buy
  // nothing.
  Nextbot(0).OnClickCoin();
  EXPECT_FALSE(data->CheckUnlockNextbot(0));
  EXPECT_EQ(profile->GetGold(), 799);

  profile->AddGold(1, "test");
  shop->Init();
  Nextbot(0).OnClickCoin();
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_TRUE(data->CheckUnlockNextbot(0));
  // Buying here also equips the chaser, unlike in the character shop.
  EXPECT_EQ(data->GetEquipNextbot(), 0);
  EXPECT_TRUE(Nextbot(0).ShowsRemove());  // the tab redrew
  Nextbot(0).OnClickRemove();
  EXPECT_EQ(data->GetEquipNextbot(), -1);
  EXPECT_TRUE(Nextbot(0).ShowsUse());
}

TEST_F(ShopEventTest, AVideoChaserIsTheirsAndWornAtTheThirdVideoAndEveryVideoPaysTenGold) {
  VideosReady();
  for (int video = 1; video <= 3; ++video) {
    SCOPED_TRACE(video);
    EXPECT_FALSE(data->CheckUnlockNextbot(1));
    Nextbot(1).OnClickVideo();
    // The ten gold tell that the video was rewarded: 10, 20, then 30. The check at the top of the
    // third round shows that two videos do not unlock.
    ASSERT_TRUE(RunUntil([&] { return profile->GetGold() == 10 * video; }, 5));
    EXPECT_EQ(Nextbot(1).videoText(), video < 3 ? std::to_string(video) + "/3" : "3/3");
    ASSERT_TRUE(RunUntil([&] { return services->ads().IsRewardedReady(); }, 5));
  }
  EXPECT_TRUE(data->CheckUnlockNextbot(1));
  EXPECT_EQ(data->GetEquipNextbot(), 1);
  EXPECT_TRUE(Nextbot(1).ShowsRemove());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ShopEventTest, RemovingTheWornEventSkinPutsOnSkinZero) {
  profile->AddGold(1000, "test");
  shop->Init();
  Skin(0).OnClickCoin();
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::SKIN), 10);
  Skin(0).OnClickRemove();
  // The character shop leaves -1 when a skin is taken off; here skin 0 goes on.
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::SKIN), 0);
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::SKIN, 10));
}

TEST_F(ShopEventTest, AFailedVideoTellsThePlayerAndCountsNothing) {
  NoNetwork();
  Nextbot(1).OnClickVideo();
  // The message is there right after the click, before any frame has run.
  EXPECT_EQ(messages, (std::vector<std::string>{"No Internet!"}));
  RunFor(1);
  EXPECT_EQ(Nextbot(1).videoText(), "0/3");
  EXPECT_EQ(profile->GetGold(), 0);
}

TEST(ShopEventArrows, ArrowsScrollOneItemAndHoldToTheEnds) {
  // With six items a step is a third of the range, as 1 / (6 - 3) gives. From 1/3 the arrows lead
  // to 2/3 and 0, and from 1 the right arrow stays at 1. With three items they go straight to the
  // ends.
  const struct {
    float value;
    int count;
    float right, left;
  } cases[] = {{0, 6, 1.0f / 3, 0}, {1.0f / 3, 6, 2.0f / 3, 0}, {1, 6, 1, 2.0f / 3}, {0.5f, 3, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.count));
    EXPECT_FLOAT_EQ(ShopEventTab::RightArrowTarget(c.value, c.count), c.right);
    EXPECT_FLOAT_EQ(ShopEventTab::LeftArrowTarget(c.value, c.count), c.left);
  }
  // An arrow hides within 0.01 of its own end, so a list that stops almost there counts as being
  // there.
  EXPECT_FALSE(ShopEventTab::ShowsLeftArrow(0.01f));
  EXPECT_TRUE(ShopEventTab::ShowsLeftArrow(0.02f));
  EXPECT_FALSE(ShopEventTab::ShowsRightArrow(0.99f));
}

}  // namespace
