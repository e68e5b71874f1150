/*
 * Follows the rating prompt from the tapped star to its closing, and the rules for when it is
 * offered. Confirming fewer than five stars closes it at once; five stars keep it open behind a
 * waiting overlay until the store review has finished or failed. That an offer was made is kept in
 * the preference store, so it outlasts the popup. Review activity is read from the recorded device
 * events.
 */
#include "services/popup_rate_game.h"

#include <gtest/gtest.h>

#include "services/services_fixture.h"

using namespace hh;

namespace {

class PopupRateGameTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  PopupRateGameTest() {
    engine::GameObject& object = engine.CreateGameObject("PopupRateGame");
    popup = &object.AddComponent<PopupRateGame>();
    PopupRateGame::SetInstance(popup);
    Seconds(0.1f);
  }
  size_t ReviewSteps(const char* action) { return services->deviceEvents().Where("action", action).size(); }

  PopupRateGame* popup = nullptr;
};

TEST_F(PopupRateGameTest, StarsFillUpToTheOneTappedAndSwapNoThanksForConfirm) {
  popup->Show();
  EXPECT_TRUE(popup->noThanksVisible);
  EXPECT_FALSE(popup->confirmVisible);
  popup->OnClickStar(3);
  EXPECT_EQ(popup->star, 3);
  // Stars are counted from 1 and the sprites from 0, so tapping star 3 lights indexes 0 to 2.
  EXPECT_EQ(std::vector<int>(std::begin(popup->starSprites), std::end(popup->starSprites)),
            (std::vector<int>{1, 1, 1, 0, 0}));
  EXPECT_TRUE(popup->confirmVisible);
  EXPECT_FALSE(popup->noThanksVisible);
  popup->OnClickStar(9);  // no such star: nothing changes
  EXPECT_EQ(popup->star, 3);
}

TEST_F(PopupRateGameTest, FewerThanFiveStarsCloseWithoutTheStoreButStillCountAsAnswered) {
  popup->Show();
  popup->OnClickStar(4);
  popup->Confirm();
  EXPECT_FALSE(popup->isShow);
  EXPECT_TRUE(PopupRateGame::WasOffered());
  // Gives a review started by mistake time to appear in the device events before they are counted.
  Seconds(2);
  EXPECT_EQ(ReviewSteps("request_review"), 0u);
}

TEST_F(PopupRateGameTest, FiveStarsGoThroughTheStoreReviewBehindTheWaitingOverlay) {
  popup->Show();
  popup->OnClickStar(5);
  popup->Confirm();
  EXPECT_TRUE(popup->isWaiting);
  EXPECT_TRUE(popup->isShow);
  ASSERT_TRUE(Until([&] { return !popup->isShow; }, 3));
  EXPECT_FALSE(popup->isWaiting);
  EXPECT_EQ(ReviewSteps("request_review"), 1u);
  EXPECT_EQ(ReviewSteps("launch_review"), 1u);
}

TEST_F(PopupRateGameTest, AFailedReviewClosesQuietly) {
  settings().network = false;
  popup->Show();
  popup->OnClickStar(5);
  popup->Confirm();
  // The popup must also close on failure, or the waiting overlay would stay in front of the
  // player.
  ASSERT_TRUE(Until([&] { return !popup->isShow; }, 3));
  EXPECT_EQ(ReviewSteps("launch_review"), 0u);
}

TEST_F(PopupRateGameTest, TheOfferRulesMarkThePromptOnce) {
  EXPECT_FALSE(PopupRateGame::OfferAfterWin(3));
  EXPECT_TRUE(PopupRateGame::OfferAfterWin(4));
  EXPECT_FALSE(PopupRateGame::OfferAfterWin(5));  // offered already
  // The win at level 4 has set the mark, and it has to be cleared before the reward rule can be
  // seen to set it by itself.
  engine::Prefs::DeleteKey(PopupRateGame::SHOW_RATE_KEY);
  PopupRateGame::MarkOfferedOnRewardProgress(999);  // below the remote default of 1000
  EXPECT_FALSE(PopupRateGame::WasOffered());
  PopupRateGame::MarkOfferedOnRewardProgress(1000);
  EXPECT_TRUE(PopupRateGame::WasOffered());
}

}  // namespace
