// The character shop as the player meets it: the cards of each tab and page, buying with too
// little and with just enough gold, wearing and taking off by the keys and the pad, and a video
// that never comes or that pays.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui/framework/dialogs.h"
#include "ui/shop/economy_views_fixture.h"
#include "ui/shop/item_pictures.h"
#include "ui/shop/shop_character_view.h"

namespace {

using hh::ShopCharacterView;
using hh::TypeButtonBehavior;
using hh::TypeEquipment;
using hh::StoreScreen;

struct ShopViewTest : economy_views_test::EconomyViewsTest {
  ShopCharacterView& view = ViewOf<ShopCharacterView>(StoreScreen::ShopCharacter);

  ShopCharacterView::Card& Card(int i) { return view.cards[static_cast<size_t>(i)]; }
  engine::Handle<engine::ui::Button>& Action(int card, TypeButtonBehavior b) {
    return Card(card).actions[static_cast<size_t>(b)];
  }
  std::string State(int card) { return Card(card).state->text; }
  std::string Picture(int card) { return hh::store_view::PictureOf(*Card(card).view)->sprite; }
  bool CardShown(int card) { return Card(card).root->activeInHierarchy(); }
};

TEST_F(ShopViewTest, TheHatsTabShowsEachHatWithItsPictureAndItsWaysToUnlock) {
  Open(StoreScreen::ShopCharacter);
  for (int i = 0; i < ShopCharacterView::PAGE_ITEMS; ++i) {
    ASSERT_TRUE(CardShown(i)) << i;
    EXPECT_EQ(Picture(i), hh::item_pictures::Name(TypeEquipment::HAT, i)) << i;
  }
  EXPECT_EQ(Caption(Action(0, TypeButtonBehavior::UNLOCK_BY_COIN)), "150");
  EXPECT_FALSE(Shown(Action(0, TypeButtonBehavior::UNLOCK_BY_VIDEO)));
  // Gold or videos: both buttons, the video count on its own and in the card's line.
  EXPECT_EQ(Caption(Action(1, TypeButtonBehavior::UNLOCK_BY_COIN)), "200");
  EXPECT_EQ(Caption(Action(1, TypeButtonBehavior::UNLOCK_BY_VIDEO)), "0/2");
  EXPECT_EQ(State(1), "Get 0/2");
  // Won on the wheel only.
  EXPECT_TRUE(Shown(Action(3, TypeButtonBehavior::SPIN)));
  EXPECT_FALSE(Shown(Action(3, TypeButtonBehavior::UNLOCK_BY_COIN)));
  EXPECT_EQ(State(3), "WHEEL PRIZE");
}

TEST_F(ShopViewTest, AWheelPrizesSpinLeavesTheShopForTheWheel) {
  Open(StoreScreen::ShopCharacter);
  Click(Action(3, TypeButtonBehavior::SPIN));
  Seconds(0.5f);
  EXPECT_FALSE(hh::StoreFrames::IsOpen(StoreScreen::ShopCharacter));
  EXPECT_FALSE(economy().shopCharacter.IsShown());
  EXPECT_TRUE(hh::StoreFrames::IsOpen(StoreScreen::LuckyWheel));
  EXPECT_TRUE(economy().luckyWheel.IsShown());
}

// Hat 2, not hat 0: a new player's stored hat is id 0, so hat 0 is worn the moment it is owned.
TEST_F(ShopViewTest, TooLittleGoldShowsTheNoticeOnThatCardAndJustEnoughBuysWithoutWearing) {
  Open(StoreScreen::ShopCharacter);
  SetGold(249);
  Click(Action(2, TypeButtonBehavior::UNLOCK_BY_COIN));
  EXPECT_TRUE(Card(2).notice->activeInHierarchy());
  EXPECT_FALSE(Card(0).notice->activeInHierarchy());
  EXPECT_EQ(Gold(), 249);
  Seconds(ShopCharacterView::NOTICE_SECONDS + 0.1f);
  EXPECT_FALSE(Card(2).notice->activeInHierarchy());

  SetGold(250);
  Click(Action(2, TypeButtonBehavior::UNLOCK_BY_COIN));
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(data().GetUnlockSkin(TypeEquipment::HAT, 2));
  EXPECT_EQ(State(2), "OWNED");
  EXPECT_TRUE(Shown(Action(2, TypeButtonBehavior::USE)));
  EXPECT_FALSE(Shown(Action(2, TypeButtonBehavior::UNLOCK_BY_COIN)));
  EXPECT_FALSE(Card(2).notice->activeInHierarchy());
}

TEST_F(ShopViewTest, WearingByTheKeysAndTakingOffByThePadDressTheLook) {
  data().SetUnlockSkin(TypeEquipment::HAT, 2);
  Open(StoreScreen::ShopCharacter);
  const std::string bare = view.look->sprite;
  Enter(Action(2, TypeButtonBehavior::USE));
  EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), 2);
  EXPECT_EQ(State(2), "WEARING");
  EXPECT_NE(view.look->sprite, bare);
  EXPECT_EQ(view.look->sprite, hh::item_pictures::Look(engine, 0, 2, -1));

  PadA(Action(2, TypeButtonBehavior::REMOVE));
  EXPECT_EQ(data().GetIdEquipSkin(TypeEquipment::HAT), -1);
  EXPECT_EQ(State(2), "OWNED");
  EXPECT_EQ(view.look->sprite, bare);
}

TEST_F(ShopViewTest, TabsAndPagesShowTheirOwnItemsAndAPageResetsWithTheTab) {
  Open(StoreScreen::ShopCharacter);
  EXPECT_FALSE(Shown(view.nextPage));  // eight hats: one page
  Click(view.tabs[static_cast<size_t>(hh::TypeTabShopCharacter::SKIN)]);
  ASSERT_EQ(view.PageCount(), 2);
  EXPECT_EQ(Picture(7), hh::item_pictures::Name(TypeEquipment::SKIN, 7));
  EXPECT_FALSE(view.previousPage->interactable());
  Click(view.nextPage);
  EXPECT_EQ(view.page(), 1);
  EXPECT_EQ(Picture(0), hh::item_pictures::Name(TypeEquipment::SKIN, 8));
  EXPECT_EQ(Picture(1), hh::item_pictures::Name(TypeEquipment::SKIN, 9));
  for (int i = 2; i < ShopCharacterView::PAGE_ITEMS; ++i) EXPECT_FALSE(CardShown(i)) << i;
  EXPECT_TRUE(view.dots[1]->gameObject().activeInHierarchy());
  EXPECT_FALSE(view.dots[2]->gameObject().activeInHierarchy());

  Click(view.tabs[static_cast<size_t>(hh::TypeTabShopCharacter::PET)]);
  EXPECT_EQ(view.page(), 0);
  EXPECT_EQ(Picture(0), hh::item_pictures::Name(TypeEquipment::PET, 0));
  EXPECT_FALSE(CardShown(5));  // five pets
}

// No video is ever loaded: the lobby is up before the test begins, and a video loaded by then
// would play.
struct ShopWithoutVideoTest : ShopViewTest {
  ShopWithoutVideoTest() { services->settings().adsAvailable = false; }
};

TEST_F(ShopWithoutVideoTest, AVideoThatNeverComesEndsInNoVideoAndOneThatPlaysCountsTowardsTheItem) {
  Open(StoreScreen::ShopCharacter);
  Click(Action(1, TypeButtonBehavior::UNLOCK_BY_VIDEO));
  EXPECT_TRUE(hh::WaitingOverlay::Instance()->IsShow());
  Seconds(2.5f);
  EXPECT_EQ(DialogText(), "No Video!");
  EXPECT_FALSE(hh::WaitingOverlay::Instance()->IsShow());
  EXPECT_EQ(State(1), "Get 0/2");

  hh::Dialog::Instance()->OnBackPressed();
  services->settings().adsAvailable = true;
  ASSERT_TRUE(Until([&] { return AdsReady(); }, 5));
  Click(Action(1, TypeButtonBehavior::UNLOCK_BY_VIDEO));
  ASSERT_TRUE(WatchAd());
  Frames(2);
  EXPECT_EQ(State(1), "Get 1/2");
  EXPECT_EQ(Caption(Action(1, TypeButtonBehavior::UNLOCK_BY_VIDEO)), "1/2");
}

}  // namespace
