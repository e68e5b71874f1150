/*
 * Runs AdManager on the services fixture, whose settings switch the network and each kind of ad on
 * or off. Most tests wait until an ad is ready, request it, let the fixture's time run until the
 * ad closes, and then compare the rewards paid and the events logged. Callbacks and events arrive
 * as that time passes, so a check made too early sees nothing. The last two tests set up the
 * fixture themselves because their settings must be in place before Init.
 */
#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "services/game_service.h"
#include "services/mediation_controller.h"
#include "services/services_fixture.h"

using namespace hh;

namespace {

class AdManagerTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  // The ads member is initialised before this body runs, so the manager already exists when
  // consent is settled. The answer is also stored before Init, unlike in the AdManagerStart tests,
  // which give none.
  AdManagerTest() : ads(AdManager::Create(engine)) {
    GameService::Create(engine).OnConsentSettled(true);
    engine::Prefs::SetInt("agreeGDPR", 1);
    ads.Init();
    // Tests count logged events, so none starts until analytics is on.
    EXPECT_TRUE(Until([] { return GameService::Instance()->IsAnalyticsOn(); }));
  }

  bool VideoReady() { return services->ads().IsRewardedReady(); }
  bool InterstitialReady() { return services->ads().IsInterstitialReady(); }
  // Counts exact matches over the whole log since the fixture started, start-up events included.
  int Count(const std::string& event) {
    const std::vector<std::string> events = Events();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // Waits for the ad on the screen to play and close.
  void WatchToTheEnd() {
    // Without this first wait, the second would succeed at once, before the ad had opened.
    ASSERT_TRUE(Until([&] { return services->adScreen().IsShowing(); }, 2));
    ASSERT_TRUE(Until([&] { return !services->adScreen().IsShowing(); }, settings().adDurationSeconds + 1));
    // Lets whatever follows the close finish before the caller looks at rewards and events.
    Seconds(0.1f);
  }

  AdManager& ads;
  // Amounts in the order they were paid; a double payment shows up as a second element.
  std::vector<int> rewards;
};

TEST_F(AdManagerTest, RegistersItselfAsTheAdvertisementServiceAndASecondOneGoes) {
  EXPECT_EQ(SdkManager::Instance().Ads(), &ads);
  engine::GameObject& extra = engine.CreateGameObject("Extra");
  // Added directly rather than through Create, so two managers exist until the engine has run for
  // a moment.
  extra.AddComponent<AdManager>();
  Seconds(0.1f);
  EXPECT_EQ(AdManager::Instance(), &ads);
  EXPECT_EQ(SdkManager::Instance().Ads(), &ads);
}

TEST_F(AdManagerTest, AWatchedVideoPaysOnceAndReportsItsPlacement) {
  ASSERT_TRUE(Until([&] { return VideoReady(); }));
  EXPECT_EQ(ads.ShowAdsReward([&](int amount) { rewards.push_back(amount); }, Placement::REVIVE, true),
            RewardAdStatus::ShowVideoReward);
  EXPECT_TRUE(rewards.empty());  // the reward comes when the video has played
  WatchToTheEnd();
  EXPECT_EQ(rewards, std::vector<int>{1});
  const std::vector<std::string> events = Events();
  // The placement's own event must come immediately before event_watch_video, so the position is
  // checked as well as the presence.
  const auto placement = std::find(events.begin(), events.end(), Placement::REVIVE);
  ASSERT_NE(placement, events.end());
  ASSERT_NE(placement + 1, events.end());
  EXPECT_EQ(*(placement + 1), "event_watch_video");
  EXPECT_EQ(Count("ad_impression_mediation"), 2);  // the banner put up at start, then the video
  ASSERT_EQ(services->analytics().Where("name", "event_watch_video").size(), 1u);
  EXPECT_EQ(services->analytics().Where("name", "event_watch_video").front()["params"]["watch_video"], Placement::REVIVE);
}

TEST_F(AdManagerTest, WithoutAVideoAReadyInterstitialStandsInAndPaysWhenClosedWithoutPlacementEvents) {
  settings().rewardedAvailable = false;
  ASSERT_TRUE(Until([&] { return InterstitialReady(); }));  // loaded when the SDK came up
  EXPECT_EQ(ads.ShowAdsReward([&](int amount) { rewards.push_back(amount); }, Placement::CHEST_KEY, true),
            RewardAdStatus::ShowInterstitialReward);
  WatchToTheEnd();
  EXPECT_EQ(rewards, std::vector<int>{1});
  EXPECT_EQ(Count(Placement::CHEST_KEY), 0);
  EXPECT_EQ(Count("event_watch_video"), 0);
  EXPECT_EQ(Count("Monetize_no_reward"), 1);
  EXPECT_FALSE(dynamic_cast<MediationController*>(ads.Mediation)->isInterBackup);
  // The next interstitial is asked for at once, and closing it grants nothing more.
  ASSERT_TRUE(Until([&] { return InterstitialReady(); }));
  EXPECT_TRUE(ads.ShowInterstitial(Placement::END_GAME_WIN, ShowType::INTERSTITIAL));
  WatchToTheEnd();
  EXPECT_EQ(rewards, std::vector<int>{1});
}

TEST_F(AdManagerTest, RefusedRequestsSayWhyAndLogOnlyWhenAskedTo) {
  struct Case {
    bool network;
    bool isAutoLog;
    RewardAdStatus status;
    std::vector<std::string> logged;
  };
  settings().rewardedAvailable = false;
  settings().interstitialAvailable = false;
  // Time passes with both kinds switched off, so the online cases find neither a video nor an
  // interstitial.
  Seconds(1);
  // Being offline is reported ahead of having no ad: the first two rows lack both and still give
  // NoInternet. Each status appears with logging on and off, and the status must not depend on it.
  const Case cases[] = {
      {false, true, RewardAdStatus::NoInternet, {"Monetize_reward_no_internet", "Monetize_interstitial_no_internet"}},
      {false, false, RewardAdStatus::NoInternet, {}},
      {true, true, RewardAdStatus::NoVideoNoInterstitialReward,
       {"Monetize_no_reward", "Monetize_no_interstitial", "Monetize_no_reward_no_interstitial"}},
      {true, false, RewardAdStatus::NoVideoNoInterstitialReward, {}},
  };
  for (const Case& c : cases) {
    settings().network = c.network;
    const size_t before = Events().size();
    EXPECT_EQ(ads.ShowAdsReward([&](int amount) { rewards.push_back(amount); }, Placement::GIFT_BOX, c.isAutoLog),
              c.status);
    const std::vector<std::string> events = Events();
    // Compares only what this request added, in order: with 5 events before and 8 after, the last
    // 3 must equal the row's list.
    EXPECT_EQ(std::vector<std::string>(events.begin() + long(before), events.end()), c.logged)
        << RewardAdStatusName(c.status) << " autolog " << c.isAutoLog;
  }
  // Gives a late callback from a refused request time to show itself.
  Seconds(3);
  EXPECT_TRUE(rewards.empty());
}

TEST_F(AdManagerTest, ALaterRequestReplacesTheEarlierRewardCallback) {
  ASSERT_TRUE(Until([&] { return VideoReady(); }));
  std::vector<std::string> paid;
  ads.ShowAdsReward([&](int) { paid.push_back("first"); }, Placement::SHOP_HAT, false);
  // Replaces the callbacks after the video was requested but before it pays, so the payment goes
  // to the one registered last.
  ads.RegisterInterstitialListener({}, {}, {}, [&](int) { paid.push_back("second"); });
  WatchToTheEnd();
  EXPECT_EQ(paid, std::vector<std::string>{"second"});
}

TEST_F(AdManagerTest, InterstitialDisplayByKind) {
  int closed = 0;
  ads.RegisterInterstitialListener({}, [&] { ++closed; }, {}, {});
  EXPECT_TRUE(ads.ShowInterstitial("anything", ShowType::NO_AD));  // nothing shown, closed at once
  // No time has run since the call, so the close callback must have fired inside ShowInterstitial.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads.ShowInterstitial("anything", ShowType::BANNER));
  EXPECT_FALSE(ads.HideInterstitial(ShowType::INTERSTITIAL));

  settings().interstitialAvailable = false;
  // Also waits for the start-up banner's impression, so the log has settled before the refusal is
  // counted.
  ASSERT_TRUE(Until([&] { return !services->ads().IsInterstitialReady() && Count("ad_impression_mediation") == 1; }));
  EXPECT_FALSE(ads.ShowInterstitial(Placement::END_GAME_LOSE, ShowType::INTERSTITIAL));
  EXPECT_EQ(Count("Monetize_no_interstitial"), 1);
}

TEST_F(AdManagerTest, RemoveAdsStopsBannerAndInterstitialsButNotRewardedVideos) {
  engine::Prefs::SetInt("NoAds", 1);
  // The interstitial is ready, so the refusals below come from the NoAds preference and not from a
  // missing ad.
  ASSERT_TRUE(Until([&] { return VideoReady() && InterstitialReady(); }));
  EXPECT_FALSE(ads.ShowBanner(1));
  EXPECT_FALSE(ads.ShowInterstitial(Placement::END_GAME_WIN, ShowType::INTERSTITIAL));
  EXPECT_FALSE(services->adScreen().IsShowing());
  EXPECT_EQ(ads.ShowAdsReward([&](int amount) { rewards.push_back(amount); }, Placement::SPEED, true),
            RewardAdStatus::ShowVideoReward);
  WatchToTheEnd();
  EXPECT_EQ(rewards, std::vector<int>{1});
}

TEST(AdManagerStart, WithRemoveAdsTheSdkStartsWithoutBannerOrInterstitial) {
  testing_support::ServicesFixture f;
  // Set before Init, so that start-up itself meets the preference; the previous test sets it only
  // afterwards.
  engine::Prefs::SetInt("NoAds", 1);
  AdManager& ads = AdManager::Create(f.engine);
  ads.Init();
  f.Seconds(2);
  EXPECT_TRUE(f.services->ads().IsInitialized());
  EXPECT_FALSE(f.services->ads().IsBannerVisible());
  EXPECT_FALSE(f.services->ads().IsInterstitialReady());
  EXPECT_TRUE(f.services->ads().IsRewardedReady());
  EXPECT_FALSE(f.services->ads().consent());  // never asked: no consent
}

TEST(AdManagerStart, FailedInterstitialAndBannerLoadsAreRetried) {
  testing_support::ServicesFixture f;
  f.settings().interstitialAvailable = false;
  f.settings().bannerAvailable = false;
  AdManager& ads = AdManager::Create(f.engine);
  ads.Init();
  // Long enough for the first loads to fail. Nothing is requested again below, so ads appearing
  // within 2 seconds must come from the manager's own retries.
  f.Seconds(3);
  f.settings().interstitialAvailable = true;
  f.settings().bannerAvailable = true;
  EXPECT_TRUE(f.Until([&] { return f.services->ads().IsInterstitialReady() && f.services->ads().IsBannerVisible(); }, 2));
}

}  // namespace
