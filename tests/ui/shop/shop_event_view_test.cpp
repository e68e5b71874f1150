// The event shop as the player meets it: the arrows glide the row a card on and hide at its
// ends, the gold price can be pressed only with the gold for it, and the keys bring the card
// with the focus into view.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "ui/shop/economy_views_fixture.h"
#include "ui/shop/item_pictures.h"
#include "ui/shop/shop_event_view.h"

namespace {

using hh::ShopEventView;
using hh::StoreScreen;

struct EventViewTest : economy_views_test::EconomyViewsTest {
  ShopEventView& view = ViewOf<ShopEventView>(StoreScreen::ShopEvent);
  hh::ShopEventTab& Tab() { return economy().shopEvent.Tab(economy().shopEvent.currentTab()); }
};

TEST_F(EventViewTest, TheArrowsGlideTheRowACardOnAndHideAtItsEnds) {
  Open(StoreScreen::ShopEvent);
  ASSERT_EQ(economy().shopEvent.currentTab(), 1);  // the event skins open first: four of them
  EXPECT_FALSE(Shown(view.arrowLeft));
  EXPECT_TRUE(Shown(view.arrowRight));
  Click(view.arrowRight);
  Seconds(ShopEventView::ARROW_SECONDS / 2);
  EXPECT_GT(Tab().scrollValue, 0.05f);
  EXPECT_LT(Tab().scrollValue, 0.99f);
  Seconds(ShopEventView::ARROW_SECONDS);
  EXPECT_FLOAT_EQ(Tab().scrollValue, 1);
  EXPECT_NEAR(view.scroll->horizontalNormalizedPosition(), 1, 1e-3f);
  EXPECT_TRUE(Shown(view.arrowLeft));
  EXPECT_FALSE(Shown(view.arrowRight));
}

TEST_F(EventViewTest, AGoldPriceCanBePressedOnlyWithTheGoldForItAndBuyingWearsTheItem) {
  Open(StoreScreen::ShopEvent);
  SetGold(799);
  Click(view.tabs[0]);  // the nextbots; the first costs 800
  ShopEventView::Card& first = view.cards[0];
  EXPECT_EQ(first.picture->sprite, hh::item_pictures::NextbotName(0));
  ASSERT_TRUE(Shown(first.coin));
  EXPECT_FALSE(first.coin->interactable());
  EXPECT_EQ(Caption(first.coin), "800");

  SetGold(800);
  Click(view.tabs[0]);
  ASSERT_TRUE(first.coin->interactable());
  Click(first.coin);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(data().GetEquipNextbot(), 0);
  EXPECT_FALSE(Shown(first.coin));
  EXPECT_TRUE(Shown(first.remove));
  EXPECT_FALSE(Shown(view.customChaser));  // the remote setting is off unless the server says so
}

TEST_F(EventViewTest, TheCardWithTheFocusScrollsIntoView) {
  Open(StoreScreen::ShopEvent);
  Click(view.tabs[0]);  // six nextbots, three in view
  ASSERT_EQ(Tab().shopItems().size(), 6u);
  ASSERT_TRUE(Reachable(view.cards[5].video));
  navigator->SetFocus(view.cards[5].video.Get());
  Frames(2);
  EXPECT_FLOAT_EQ(Tab().scrollValue, 1);
  navigator->SetFocus(view.cards[3].video.Get());  // in view already: the row stays
  Frames(2);
  EXPECT_FLOAT_EQ(Tab().scrollValue, 1);
  navigator->SetFocus(view.cards[1].video.Get());
  Frames(2);
  EXPECT_FLOAT_EQ(Tab().scrollValue, 1.0f / 3);
}

}  // namespace
