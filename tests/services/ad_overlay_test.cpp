/*
 * Plays an interstitial and a rewarded video on the simulated ad screen and checks what the
 * overlay shows during and after each. The fixture creates the overlay, then initializes the ad
 * service; the tests wait for an ad to fill, show it and step simulated time. Closing goes through
 * the static AdOverlay::CloseAd, which has no effect on a rewarded video that is still playing.
 */
#include "services/ad_overlay.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "services/services_fixture.h"

using namespace hh;

namespace {

class AdOverlayTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  AdOverlayTest() : overlay(AdOverlay::Create(engine)) {
    services->ads().Init(true);
    Seconds(0.1f);
  }
  bool PanelShown() { return overlay.panel->activeInHierarchy(); }
  bool CloseShown() { return overlay.closeButton->activeInHierarchy(); }

  AdOverlay& overlay;
};

TEST_F(AdOverlayTest, AnAdvertWaitsWithTheGamePausedUntilThePlayerClosesIt) {
  services->ads().LoadInterstitial();
  ASSERT_TRUE(Until([&] { return services->ads().IsInterstitialReady(); }));
  bool closed = false;
  // The callbacks are told apart by position: the third runs on closing, while the second, used by
  // the rewarded test, receives the amount.
  ASSERT_TRUE(services->ads().ShowInterstitial("end_game_win", {{}, {}, [&] { closed = true; }, {}}));
  Seconds(0.5f);
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(CloseShown());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_NE(overlay.countdown->text.find("Ad ends in"), std::string::npos);
  Seconds(settings().adDurationSeconds + 1);  // played, but the player has not closed it
  EXPECT_TRUE(services->adScreen().IsShowing());
  EXPECT_TRUE(CloseShown());
  AdOverlay::CloseAd();
  Seconds(0.1f);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdOverlayTest, ARewardedVideoCannotBeClosedBeforeItsEnd) {
  ASSERT_TRUE(Until([&] { return services->ads().IsRewardedReady(); }));
  int reward = 0;
  services->ads().ShowRewarded("video_speed", {{}, [&](int amount) { reward = amount; }, {}, {}});
  Seconds(0.5f);
  AdOverlay::CloseAd();  // too early: ignored
  Seconds(0.1f);
  EXPECT_TRUE(services->adScreen().IsShowing());
  // With the 0.6 seconds already stepped this makes 2.6 against a two-second video, so it has
  // ended but still waits to be closed.
  Seconds(settings().adDurationSeconds);
  EXPECT_EQ(reward, 1);
  EXPECT_EQ(overlay.countdown->text, "Reward earned!");
  AdOverlay::CloseAd();
  Seconds(0.1f);
  EXPECT_FALSE(services->adScreen().IsShowing());
}

}  // namespace
