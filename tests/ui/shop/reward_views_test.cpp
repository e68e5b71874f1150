// The rewards as the player meets them: the reward popup's buttons for a prize won and for the
// win chain's offer, its frame going with the claim; the key chests; the next reward's bar.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui/framework/dialogs.h"
#include "ui/shop/economy_views_fixture.h"
#include "ui/shop/item_pictures.h"
#include "ui/shop/reward_views.h"

namespace {

using hh::RewardEndGame;
using hh::StoreScreen;
using hh::TypeDialogReward;
using hh::TypeEquipment;

struct RewardViewsTest : economy_views_test::EconomyViewsTest {
  // For COIN the id is 0 and `replace` carries the amount: 300 here becomes both the "+300 GOLD"
  // label and the gold paid.
  static RewardEndGame Reward(TypeEquipment type, int id, int replace = 0) {
    RewardEndGame reward;
    reward.Type = type;
    reward.Id = id;
    reward.NumberCoinReplace = replace;
    return reward;
  }
  // Opened as the wheel or the chain opens it: the economy first, its frame following.
  hh::RewardPopupView& OpenPopup(const RewardEndGame& reward, TypeDialogReward type) {
    // Opening changes the economy's popup, and the frames run after it let the view catch up, so
    // callers can check the buttons as soon as this returns.
    economy().popupReward.Open(reward, type);
    Frames(2);
    return ViewOf<hh::RewardPopupView>(StoreScreen::RewardPopup);
  }
};

TEST_F(RewardViewsTest, APrizeWonOffersClaimAndX2AndClaimingPaysAndClosesItsFrame) {
  hh::RewardPopupView& view = OpenPopup(Reward(TypeEquipment::COIN, 0, 300), TypeDialogReward::LUCKY_WHEEL);
  ASSERT_TRUE(hh::StoreFrames::IsOpen(StoreScreen::RewardPopup));
  EXPECT_TRUE(Shown(view.claim));
  EXPECT_TRUE(Shown(view.x2));
  EXPECT_FALSE(Shown(view.video));
  EXPECT_FALSE(Shown(view.noThanks));
  EXPECT_EQ(view.picture->sprite, hh::item_pictures::COINS);
  EXPECT_EQ(view.name->text, "+300 GOLD");
  // Enter first asserts that the keys can reach the claim button, so this also covers its place in
  // the focus order. The exact 300 shows that claiming pays once, without X2's doubling.
  Enter(view.claim);
  EXPECT_EQ(Gold(), 300);
  Seconds(0.3f);
  EXPECT_FALSE(hh::StoreFrames::IsOpen(StoreScreen::RewardPopup));
}

TEST_F(RewardViewsTest, TheChainsOfferShowsTheItemAndNoThanksPassesItUp) {
  // This skin is not owned yet, so the popup shows its own picture and name, and the 300 passed as
  // its replacement stays out of the label.
  hh::RewardPopupView& view = OpenPopup(Reward(TypeEquipment::SKIN, 2, 300), TypeDialogReward::END_GAME);
  EXPECT_FALSE(Shown(view.claim));
  EXPECT_TRUE(Shown(view.video));
  EXPECT_TRUE(Shown(view.noThanks));
  EXPECT_EQ(view.picture->sprite, hh::item_pictures::Name(TypeEquipment::SKIN, 2));
  EXPECT_EQ(view.name->text, "Sunset");
  // Read before the click, because No Thanks moves the chain on by one even though nothing is
  // unlocked.
  const int chain = data().GetCurrentIndexRewardEndGame();
  Click(view.noThanks);
  EXPECT_FALSE(economy().popupReward.IsShown());
  EXPECT_FALSE(data().GetUnlockSkin(TypeEquipment::SKIN, 2));
  EXPECT_EQ(data().GetCurrentIndexRewardEndGame(), chain + 1);
}

TEST_F(RewardViewsTest, AChestTakesAKeyAndShowsItsGoldAndWithoutKeysSaysSo) {
  // Key pictures count from 0, so three keys light pictures 0 to 2 and leave 3 dark.
  game().GetProfile().AddKey(3, "test");
  economy().chestKey.Init();
  Frames(2);
  auto& view = ViewOf<hh::ChestKeyView>(StoreScreen::ChestKey);
  ASSERT_TRUE(hh::StoreFrames::IsOpen(StoreScreen::ChestKey));
  EXPECT_TRUE(view.keys[2]->gameObject().activeInHierarchy());
  EXPECT_FALSE(view.keys[3]->gameObject().activeInHierarchy());
  // Each click spends one key, taking three down to none, and chest 3 is left closed for the
  // refusal below.
  for (int i = 0; i < 3; ++i) Click(view.chests[static_cast<size_t>(i)].button);
  EXPECT_EQ(game().GetProfile().GetKey(), 0);
  const int gold = economy().chestKey.chests()[0].gold;
  EXPECT_GE(gold, 100);
  EXPECT_EQ(view.chests[0].gold->text, "+" + std::to_string(gold));
  EXPECT_FALSE(view.chests[0].button->interactable());
  EXPECT_EQ(hh::store_view::PictureOf(*view.chests[0].button)->sprite, hh::item_pictures::ChestName(true));
  EXPECT_FALSE(view.keys[0]->gameObject().activeInHierarchy());
  EXPECT_TRUE(Shown(view.video));  // out of keys: a video for more, or done

  // A closed chest can still be pressed without keys: the press brings the dialog and leaves its
  // picture closed.
  Click(view.chests[3].button);
  EXPECT_EQ(DialogText(), "Not Enough Key");
  EXPECT_EQ(hh::store_view::PictureOf(*view.chests[3].button)->sprite, hh::item_pictures::ChestName(false));
}

TEST_F(RewardViewsTest, TheNextRewardsBarFillsWithTheWinsCountedTowardsIt) {
  economy().showRewards.SetupRewardEndGame(3);  // one win of the first reward's two
  Open(StoreScreen::ShowRewards);
  auto& view = ViewOf<hh::ShowRewardsView>(StoreScreen::ShowRewards);
  // The bar must have finished filling before it is compared: one win of two gives exactly 0.5.
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(view.fill->fillAmount, 0.5f);
  EXPECT_EQ(view.percent->text, "50%");
  EXPECT_EQ(view.picture->sprite, hh::item_pictures::Name(TypeEquipment::HAT, 1));
}

}  // namespace
