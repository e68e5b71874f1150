/*
 * Drives the app-open ad manager through loading, showing and reloading against the simulated ad
 * platform. The first ad to load is shown without being asked for; after its dismissal the next
 * one loads by itself and stays ready until ShowAdIfAvailable is called. The manager is a
 * singleton that outlives a test, so each test builds a ServicesFixture first, whose constructor
 * resets it.
 */
#include "services/app_open_ad_manager.h"

#include <gtest/gtest.h>

#include "services/services_fixture.h"

using namespace hh;

namespace {

TEST(AppOpenAdManager, TheFirstAdThatLoadsIsShownAtOnceAndTheNextWaitsForTheForeground) {
  testing_support::ServicesFixture f;
  AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
  f.services->appOpenAds().Init();
  f.Seconds(0.1f);
  appOpen.LoadAd();
  ASSERT_TRUE(f.Until([&] { return appOpen.isShowingAd; }, 2));
  EXPECT_TRUE(appOpen.isFirtShow);
  EXPECT_EQ(f.services->adScreen().Showing()->format, platform::AdFormat::AppOpen);
  ASSERT_TRUE(f.Until([&] { return !appOpen.isShowingAd; }, 3));
  // Dismissed: the next one loads and waits.
  ASSERT_TRUE(f.Until([&] { return appOpen.IsAdLoaded(); }, 2));
  f.Seconds(1);
  EXPECT_FALSE(f.services->adScreen().IsShowing());
  appOpen.ShowAdIfAvailable();
  EXPECT_TRUE(f.Until([&] { return appOpen.isShowingAd; }, 1));
}

TEST(AppOpenAdManager, FailedLoadsTryTheThreeUnitsInOrderOnce) {
  testing_support::ServicesFixture f;
  f.settings().appOpenAvailable = false;
  AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
  f.services->appOpenAds().Init();
  f.Seconds(0.1f);
  appOpen.LoadAd();
  f.Seconds(5);
  // One LoadAd call works through the three units as each fails, then stops; five seconds leave
  // room for further attempts, and none is counted.
  EXPECT_EQ(appOpen.numberRequest, 3);
  EXPECT_FALSE(appOpen.IsAdLoaded());
  // Coming back to the foreground starts over from the first unit.
  f.settings().appOpenAvailable = true;
  appOpen.ShowAdIfAvailable();
  // With no ad loaded, the call starts a new load instead, with the count back at the first unit,
  // and that ad is shown when it arrives.
  EXPECT_EQ(appOpen.numberRequest, 0);
  EXPECT_TRUE(f.Until([&] { return appOpen.isShowingAd; }, 2));
}

TEST(AppOpenAdManager, RemoveAdsShowsNone) {
  testing_support::ServicesFixture f;
  engine::Prefs::SetInt("NoAds", 1);
  AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
  f.services->appOpenAds().Init();
  f.Seconds(0.1f);
  appOpen.LoadAd();
  f.Seconds(2);
  appOpen.ShowAdIfAvailable();
  f.Seconds(1);
  EXPECT_FALSE(f.services->adScreen().IsShowing());
  EXPECT_FALSE(appOpen.isFirtShow);
}

}  // namespace
