/*
 * Drives the ad service and the app-open service against one shared ad screen, with time moved on
 * by stepping the engine. A typical test initialises a service, waits for the fill delay, shows an
 * ad with recording callbacks and compares the recorded order with the expected one. The services
 * follow changes made to the settings object after they were built, which is how tests take
 * inventory away or bring it back. Results arrive on later frames, so the engine has to be stepped
 * between a call and the check of its callbacks.
 */
#include "platform/ads_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "platform/ad_screen.h"
#include "platform/app_open_ad_service.h"
#include "platform/platform_settings.h"
#include "platform/platform_test_support.h"

using namespace platform;
using testing_support::FRAME;
using testing_support::RunFor;
using testing_support::RunUntil;

namespace {

class AdsTest : public ::testing::Test {
 protected:
  // Runs after the services are built, yet takes effect: the impression test finds this revenue in
  // its data.
  AdsTest() { settings.impressionRevenueUsd = 0.02; }

  // Callbacks that write what happened, and when (seconds of real time), into `calls`.
  AdShowCallbacks Recording() {
    // The lambdas capture the fixture, so the callbacks may be used only while it lives.
    return AdShowCallbacks{
        [this] { Note("shown"); },
        [this](int amount) { Note("rewarded:" + std::to_string(amount)); },
        [this] { Note("closed"); },
        [this](const std::string& error) { Note("failed:" + error); },
    };
  }
  void Note(const std::string& what) {
    calls.push_back(what);
    // Both lists grow together, so times[i] belongs to calls[i]. Unscaled time keeps running when
    // the time scale is 0.
    times.push_back(static_cast<float>(engine.time().unscaledTime));
  }
  void InitAndWaitForRewarded() {
    ads.Init(true);
    ASSERT_TRUE(RunUntil(engine, [&] { return ads.IsRewardedReady(); }, 10));
  }
  void LoadInterstitial() {
    // The caller must have called Init already. Waiting for it to finish matters because a load
    // requested before Init is refused.
    ASSERT_TRUE(RunUntil(engine, [&] { return ads.IsInitialized(); }, 1));
    ads.LoadInterstitial();
    ASSERT_TRUE(RunUntil(engine, [&] { return ads.IsInterstitialReady(); }, 10));
  }

  // The order of these members matters: the services are built from settings and screen, so they
  // come after them and are destroyed before them, with the engine going last.
  engine::Engine engine;
  PlatformSettings settings;  // fill after 2 s, ads play 5 s
  AdScreen screen;
  AdsService ads{settings, screen};
  AppOpenAdService appOpen{settings, screen};
  std::vector<std::string> calls;
  std::vector<float> times;
};

TEST_F(AdsTest, RewardedVideoLoadsByItselfAfterInitAndPaysWhenItHasPlayed) {
  std::vector<bool> availability;
  ads.OnRewardedAvailabilityChanged.Subscribe([&](bool ready) { availability.push_back(ready); });
  bool initialized = false;
  ads.Init(true, [&] { initialized = true; });
  EXPECT_FALSE(initialized);  // never inside the call
  engine.Step(FRAME);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(ads.consent());

  // Brackets the 2 s fill delay: not ready at about 1.9 s, ready at about 2.1 s.
  RunFor(engine, 1.9f);
  EXPECT_FALSE(ads.IsRewardedReady());
  RunFor(engine, 0.2f);
  ASSERT_TRUE(ads.IsRewardedReady());

  ASSERT_TRUE(ads.ShowRewarded("video_reward_revive", Recording()));
  EXPECT_FALSE(ads.IsRewardedReady());  // used up
  ASSERT_TRUE(screen.IsShowing());
  EXPECT_EQ(screen.Showing()->placement, "video_reward_revive");
  EXPECT_EQ(screen.Showing()->format, AdFormat::Rewarded);
  // Waits for the third callback as well as for the empty screen, because the closing callback is
  // delivered a frame after the screen is cleared.
  ASSERT_TRUE(RunUntil(engine, [&] { return !screen.IsShowing() && calls.size() == 3; }, 10));

  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "rewarded:1", "closed"}));
  // The reward is due when the 5 s ad has played out, not when it appears; two frames of tolerance
  // cover the stepping.
  EXPECT_NEAR(times[1] - times[0], 5.0f, 2 * FRAME);
  EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));  // the next video loaded meanwhile
  EXPECT_TRUE(ads.IsRewardedReady());
}

TEST_F(AdsTest, AdFinishesOnRealTimeWhileTheGameIsPaused) {
  InitAndWaitForRewarded();
  // Set only after the video has loaded, so the test isolates playback. The 5.5 s leave half a
  // second beyond the 5 s ad for the closing callback.
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(ads.ShowRewarded("video_freeze", Recording()));
  RunFor(engine, 5.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "rewarded:1", "closed"}));
}

// One way to have no fill: a function that changes a single setting, and the text the error must
// contain.
struct NoFillCase {
  const char* name;
  void (*apply)(PlatformSettings&);
  const char* reason;
};

TEST_F(AdsTest, InterstitialLoadFailsWhenTheSettingsSayNoFill) {
  const NoFillCase cases[] = {
      {"offline", [](PlatformSettings& s) { s.network = false; }, "no network"},
      {"no ads at all", [](PlatformSettings& s) { s.adsAvailable = false; }, "no fill"},
      {"no interstitials", [](PlatformSettings& s) { s.interstitialAvailable = false; }, "no fill"},
  };
  // Initialising once is enough for all cases; the step lets it complete, since it never finishes
  // inside the call.
  ads.Init(false);
  engine.Step(FRAME);
  for (const NoFillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case. The values are assigned into the same object because that is the
    // one the service was given.
    settings = PlatformSettings{};
    c.apply(settings);
    std::vector<std::string> failures;
    int ready = 0;
    const auto failToken = ads.OnInterstitialLoadFailed.Subscribe([&](const std::string& e) { failures.push_back(e); });
    const auto readyToken = ads.OnInterstitialReady.Subscribe([&] { ++ready; });
    ads.LoadInterstitial();
    RunFor(engine, 2.5f);
    // The handlers refer to locals of this loop pass, so they must be removed before those locals
    // go away and the next case raises the events again.
    ads.OnInterstitialLoadFailed.Unsubscribe(failToken);
    ads.OnInterstitialReady.Unsubscribe(readyToken);

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(ads.ShowInterstitial("end_game_win", Recording()));
    // Gives a late callback a frame to arrive: a refused show must return false and call nothing,
    // not even the failure callback.
    engine.Step(FRAME);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(AdsTest, InterstitialShowsWhenNoRewardedVideoFillsAndEarnsNoReward) {
  // Must be set before Init, which starts loading a rewarded video by itself.
  settings.rewardedAvailable = false;
  ads.Init(true);
  LoadInterstitial();
  EXPECT_FALSE(ads.IsRewardedReady());
  EXPECT_FALSE(ads.ShowRewarded("video_reward_revive", Recording()));
  ASSERT_TRUE(ads.ShowInterstitial("video_reward_revive", Recording()));
  EXPECT_FALSE(ads.IsInterstitialReady());  // the game asks for the next one itself
  RunFor(engine, 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(AdsTest, FailedRewardedLoadIsRetriedUntilInventoryReturns) {
  settings.rewardedAvailable = false;
  ads.Init(true);
  RunFor(engine, 10);
  EXPECT_FALSE(ads.IsRewardedReady());
  settings.rewardedAvailable = true;
  // The longest wait is a full retry pause followed by one fill delay; the half second is slack.
  EXPECT_TRUE(RunUntil(engine, [&] { return ads.IsRewardedReady(); },
                       AdsService::REWARDED_RETRY_SECONDS + settings.adFillDelaySeconds + 0.5f));
}

TEST_F(AdsTest, LoadRewardedHurriesTheNextLoadAlong) {
  settings.rewardedAvailable = false;
  ads.Init(true);
  RunFor(engine, settings.adFillDelaySeconds + 0.1f);  // failed; the retry is seconds away
  settings.rewardedAvailable = true;
  ads.LoadRewarded();
  // The second call must neither start another load nor restart the first, so the video is still
  // ready after a single fill delay.
  ads.LoadRewarded();  // one load at a time
  RunFor(engine, settings.adFillDelaySeconds + 0.1f);
  EXPECT_TRUE(ads.IsRewardedReady());
}

TEST_F(AdsTest, OnlyOneAdHasTheScreenAtATime) {
  InitAndWaitForRewarded();
  LoadInterstitial();
  bool appOpenLoaded = false;
  appOpen.Init();
  // Lets the app-open Init complete; a Load before that is answered with an error.
  engine.Step(FRAME);
  appOpen.Load("app-open-unit-0", [&](const std::string& error) { appOpenLoaded = error.empty(); });
  RunUntil(engine, [&] { return appOpenLoaded; }, 5);
  ASSERT_TRUE(appOpenLoaded);

  ASSERT_TRUE(ads.ShowInterstitial("end_game_lose", Recording()));
  EXPECT_FALSE(ads.ShowRewarded("video_speed", Recording()));
  EXPECT_TRUE(ads.IsRewardedReady());  // a refused show keeps the video
  // The two services refuse differently. ShowRewarded returns false and calls nothing, while the
  // app-open Show returns true and reports the refusal through its failure callback, hence the
  // single "failed" entry below.
  EXPECT_TRUE(appOpen.Show(Recording()));
  RunFor(engine, 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "failed:another ad has the screen", "closed"}));
}

TEST_F(AdsTest, DesktopOverlayCountsDownAndWaitsForTheCloseButton) {
  screen.SetPresentation(AdScreen::Presentation::WaitForClose);
  InitAndWaitForRewarded();
  ASSERT_TRUE(ads.ShowRewarded("video_reward_lucky_wheel", Recording()));
  RunFor(engine, 2.5f);
  ASSERT_TRUE(screen.IsShowing());
  // 5 s of ad less 2.5 s played leaves 2.5 s.
  EXPECT_NEAR(screen.Showing()->remainingSeconds, 2.5f, 2 * FRAME);
  EXPECT_FALSE(screen.Showing()->CanClose());

  RunFor(engine, 3);
  ASSERT_TRUE(screen.IsShowing());  // played, but it stays until closed
  EXPECT_TRUE(screen.Showing()->CanClose());
  EXPECT_TRUE(screen.Showing()->rewardEarned);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "rewarded:1"}));

  screen.Close();
  EXPECT_FALSE(screen.IsShowing());
  EXPECT_EQ(calls.size(), 2u);  // onClosed is delivered on the next frame, not inside Close()
  engine.Step(FRAME);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "rewarded:1", "closed"}));
}

TEST_F(AdsTest, RewardedVideoClosedBeforeItsEndEarnsNothing) {
  screen.SetPresentation(AdScreen::Presentation::WaitForClose);
  InitAndWaitForRewarded();
  ASSERT_TRUE(ads.ShowRewarded("video_vision", Recording()));
  RunFor(engine, 1);
  screen.Close();
  // About 4 s of the ad were left at the close, so 6 s would expose a countdown that still ran and
  // paid out.
  RunFor(engine, 6);  // the countdown of the closed ad must not come back
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "closed"}));
  EXPECT_FALSE(screen.IsShowing());
}

TEST_F(AdsTest, ShowFailsWhenTheNetworkWithdrewItsInventoryAfterTheLoad) {
  ads.Init(true);
  LoadInterstitial();
  settings.adsAvailable = false;
  // The show is accepted because the ad counts as loaded; the missing inventory comes back through
  // the failure callback, and the loaded ad is used up all the same.
  ASSERT_TRUE(ads.ShowInterstitial("end_game_win", Recording()));
  RunFor(engine, 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"failed:ad is no longer available"}));
  EXPECT_FALSE(screen.IsShowing());
  EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST_F(AdsTest, ImpressionsCarryNetworkUnitPlacementAndRevenue) {
  std::vector<ImpressionData> impressions;
  // Subscribed before the ad is shown, so the list would also catch an impression raised too
  // early, inside the show call.
  ads.OnImpression.Subscribe([&](const ImpressionData& d) { impressions.push_back(d); });
  InitAndWaitForRewarded();
  ASSERT_TRUE(ads.ShowRewarded("video_shop_hat", Recording()));
  EXPECT_TRUE(impressions.empty());  // counted when the ad is on screen
  engine.Step(FRAME);
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].adNetwork, "house");
  EXPECT_EQ(impressions[0].adUnit, AdsService::REWARDED_UNIT);
  EXPECT_EQ(impressions[0].instanceName, "video_rewarded");
  EXPECT_EQ(impressions[0].placement, "video_shop_hat");
  EXPECT_EQ(impressions[0].country, "US");
  // Fatal because the optional is dereferenced next.
  ASSERT_TRUE(impressions[0].revenue.has_value());
  EXPECT_DOUBLE_EQ(*impressions[0].revenue, 0.02);
}

TEST_F(AdsTest, BannerLoadsOnFirstShowAndCountsAnImpressionEachTimeItGoesUp) {
  int impressions = 0, loaded = 0;
  // Adds 1 for a banner impression and 0 for other formats.
  ads.OnImpression.Subscribe([&](const ImpressionData& d) { impressions += d.format == AdFormat::Banner; });
  ads.OnBannerLoaded.Subscribe([&] { ++loaded; });
  ads.Init(false);
  engine.Step(FRAME);
  // The first show starts the load and is remembered: the banner appears once filled, without a
  // second call.
  ads.ShowBanner();
  EXPECT_FALSE(ads.IsBannerVisible());
  RunFor(engine, 2.1f);
  EXPECT_TRUE(ads.IsBannerVisible());
  ads.HideBanner();
  EXPECT_FALSE(ads.IsBannerVisible());
  EXPECT_TRUE(ads.IsBannerLoaded());
  ads.ShowBanner();  // already loaded: up at once
  EXPECT_TRUE(ads.IsBannerVisible());
  EXPECT_EQ(loaded, 1);
  // One load but two impressions, one for each time the banner went up.
  EXPECT_EQ(impressions, 2);
}

TEST_F(AdsTest, BannerLoadFailureIsReported) {
  settings.bannerAvailable = false;
  std::vector<std::string> failures;
  ads.OnBannerLoadFailed.Subscribe([&](const std::string& e) { failures.push_back(e); });
  ads.Init(false);
  engine.Step(FRAME);
  ads.ShowBanner();
  RunFor(engine, 2.5f);
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(AdsTest, CallsBeforeInitAreRefused) {
  ads.LoadInterstitial();
  ads.ShowBanner();
  // Longer than the fill delay, so a load that had been accepted by mistake would be ready by now.
  RunFor(engine, 3);
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_FALSE(ads.IsRewardedReady());
  EXPECT_FALSE(ads.IsBannerVisible());
  EXPECT_FALSE(ads.ShowRewarded("video_reward_gift_box", Recording()));
}

TEST_F(AdsTest, AppOpenAdLoadsFromTheNamedUnitShowsAndIsUsedUp) {
  std::vector<std::string> loads;
  auto record = [&](const std::string& error) { loads.push_back(error.empty() ? "ok" : error); };
  appOpen.Load("unit-0", record);  // before Init
  // Delivers the refusal of the early Load first, which fixes it as loads[0].
  engine.Step(FRAME);
  appOpen.Init();
  engine.Step(FRAME);
  settings.appOpenAvailable = false;
  appOpen.Load("unit-0", record);
  RunFor(engine, 2.1f);
  settings.appOpenAvailable = true;
  appOpen.Load("unit-1", record);
  // Refused at once while unit-1 still needs its 2 s, so this answer lands before unit-1's:
  // loads[2] is unit-2's refusal and loads[3] unit-1's success.
  appOpen.Load("unit-2", record);  // while the first runs
  RunFor(engine, 2.1f);
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_EQ(loads[0], "the app-open SDK is not initialised");
  EXPECT_EQ(loads[1], "no fill for app_open");
  EXPECT_EQ(loads[2], "a load is already running");
  EXPECT_EQ(loads[3], "ok");
  ASSERT_TRUE(appOpen.IsLoaded());

  std::vector<ImpressionData> impressions;
  appOpen.OnImpression.Subscribe([&](const ImpressionData& d) { impressions.push_back(d); });
  ASSERT_TRUE(appOpen.Show(Recording()));
  EXPECT_FALSE(appOpen.IsLoaded());
  RunFor(engine, 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"shown", "closed"}));
  ASSERT_EQ(impressions.size(), 1u);
  // Confirms that the refused unit-2 request did not replace the unit being loaded.
  EXPECT_EQ(impressions[0].adUnit, "unit-1");
  EXPECT_FALSE(appOpen.Show(Recording()));
}

TEST(AdsLifetime, ServiceDestroyedWithAnAdPlayingDropsItsCallbacks) {
  engine::Engine engine;
  PlatformSettings settings;
  bool called = false;
  {
    // The inner scope destroys the service and the screen while the engine lives on and can still
    // run what was scheduled.
    AdScreen screen;
    AdsService ads(settings, screen);
    ads.Init(true);
    ASSERT_TRUE(RunUntil(engine, [&] { return ads.IsRewardedReady(); }, 5));
    ads.ShowRewarded("video_reward_end_game", AdShowCallbacks{[&] { called = true; }, [&](int) { called = true; },
                                                              [&] { called = true; }, nullptr});
  }
  // Runs past the 5 s at which the ad would have paid and closed.
  RunFor(engine, 8);  // the pending callbacks find their service gone
  EXPECT_FALSE(called);
}

}  // namespace
