/*
 * Checks which analytics events reach the simulated platform, and under what conditions. Events
 * logged before consent is settled and analytics is on are dropped, so the tests that expect game
 * events create the GameService, settle consent and wait for IsAnalyticsOn first. One-time events
 * are guarded by flags in the preference store, which the fixture opens in memory for each test.
 * The expectations read back what the platform recorded, by name or by type.
 */
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/game_service.h"
#include "services/services_fixture.h"

using namespace hh;

namespace {

class GameAnalyticsTest : public ::testing::Test, public testing_support::ServicesFixture {
 protected:
  // Returns after a tenth of a second, which need not be enough for analytics to come up; callers
  // that log game events still wait for IsAnalyticsOn.
  GameService& StartService(bool agreed = true) {
    GameService& service = GameService::Create(engine);
    service.OnConsentSettled(agreed);
    Seconds(0.1f);
    return service;
  }
};

TEST_F(GameAnalyticsTest, LevelEventsCarryAtLeastThreeDigits) {
  // The number is padded with zeros to three digits and never cut: 7 becomes 007, while 1234 keeps
  // its four digits.
  EXPECT_EQ(Analytics::LevelEventName("level_win_", 7), "level_win_007");
  EXPECT_EQ(Analytics::LevelEventName("level_win_", 12), "level_win_012");
  EXPECT_EQ(Analytics::LevelEventName("level_lose_", 123), "level_lose_123");
  EXPECT_EQ(Analytics::LevelEventName("level_win_", 1234), "level_win_1234");
}

TEST_F(GameAnalyticsTest, EventsBeforeTheServiceIsUpAreLostAndTheirOnceFlagsStayClear) {
  GameService& service = GameService::Create(engine);
  Analytics::LogFirstLogJoystick();
  Analytics::LogTapToPlay();
  // A flag set by a lost event would silence that event for good, so the key must not exist until
  // the event has really been sent.
  EXPECT_FALSE(engine::Prefs::HasKey(Analytics::FIRST_USE_JOYSTICK));
  service.OnConsentSettled(true);
  ASSERT_TRUE(Until([&] { return service.IsAnalyticsOn(); }));
  // The two early calls are not queued: nothing arrives even once analytics is on.
  EXPECT_TRUE(Events().empty());
  Analytics::LogFirstLogJoystick();
  Analytics::LogFirstLogJoystick();
  // The event name is compared exactly as it is sent, spelling included; two calls leave one event
  // because the first sets the flag.
  EXPECT_EQ(Events(), std::vector<std::string>{"first_use_joystik"});
  EXPECT_EQ(engine::Prefs::GetInt(Analytics::FIRST_USE_JOYSTICK), 1);
}

TEST_F(GameAnalyticsTest, StartSetsTheUserPropertiesAndTheVisitTimeout) {
  StartService();
  const platform::Analytics& analytics = services->analytics();
  EXPECT_EQ(analytics.UserProperty("app_version"), "20001");
  // A missing property becomes 0 and fails the lower bound; 366 allows for the last day of a leap
  // year.
  const int day = std::stoi(analytics.UserProperty("last_login").value_or("0"));
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 366);
  ASSERT_EQ(analytics.Where("type", "session_timeout").size(), 1u);
  EXPECT_EQ(analytics.Where("type", "session_timeout").front()["seconds"], 1800);
}

TEST_F(GameAnalyticsTest, DeclinedConsentKeepsAnalyticsOffForTheRunButRemoteValuesStillLoad) {
  GameService& service = StartService(false);
  ASSERT_TRUE(Until([&] { return service.IsInitialized(); }));
  Analytics::LogTapToPlay();
  Analytics::LogFirstLogJoystick();
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(engine::Prefs::HasKey(Analytics::FIRST_USE_JOYSTICK));
  // Remote values do not depend on consent, so they still arrive; the fixture delays them by 0.2
  // seconds, well within the limit of two.
  EXPECT_TRUE(Until([&] { return service.IsLoadRemoteConfigSucces; }, 2));
}

TEST_F(GameAnalyticsTest, MissingDependenciesLeaveTheRunWithoutAnalyticsAndReleaseRemoteConfigWaiters) {
  settings().analyticsAvailable = false;
  GameService& service = StartService();
  ASSERT_TRUE(Until([&] { return service.readiness() == GameService::Readiness::Error; }));
  Seconds(0.1f);
  EXPECT_FALSE(service.IsInitialized());
  // The flag is raised although nothing was loaded, so that code waiting for remote values is not
  // held up forever.
  EXPECT_TRUE(service.IsLoadRemoteConfigSucces);
  Analytics::LogTapToPlay();
  EXPECT_TRUE(Events().empty());
}

// Every key pickup makes both key calls and every rainbow pickup both rainbow calls.
TEST_F(GameAnalyticsTest, FirstAndSecondPickupsAreReportedOncePerInstall) {
  struct Case {
    const char* name;
    std::vector<char> pickups;  // 'k' key, 'r' rainbow
    std::vector<std::string> events;
  };
  // In the second case the rainbow's first event uses up the flag shared with the key's first
  // event, so collect_key_first is missing. The second-pickup calls do not wait for another
  // pickup: the opening 'r' sends both rainbow events, the 'k' sends the key's second, and the
  // last 'r' sends nothing.
  const Case cases[] = {
      {"keys", {'k', 'k', 'k'}, {"collect_key_first_lvl_4", "collect_key_second_lvl_4"}},
      {"rainbow first", {'r', 'k', 'r'}, {"collect_rain_bow_first_lvl_4", "collect_rain_bow_second_lvl_4",
                                          "collect_key_second_lvl_4"}},
  };
  StartService();
  ASSERT_TRUE(Until([] { return GameService::Instance()->IsAnalyticsOn(); }));
  for (const Case& c : cases) {
    // Both cases share one run and one preference store, so the flags set by the first case are
    // cleared before the next.
    for (const char* flag : {Analytics::COLLECT_KEY_THE_FIRST, Analytics::COLLECT_KEY_THE_SECOND,
                             Analytics::COLLECT_RAIN_BOW_THE_SECOND}) {
      engine::Prefs::DeleteKey(flag);
    }
    // The platform's event list keeps growing over the run, so each case compares just the part
    // added after this count.
    const size_t before = Events().size();
    for (char pickup : c.pickups) {
      if (pickup == 'k') {
        Analytics::LogLevelCollectKeyTheFirst(4);
        Analytics::LogLevelCollectKeyTheSecond(4);
      } else {
        Analytics::LogLevelCollectRainBowTheFirst(4);
        Analytics::LogLevelCollectRainBowTheSecond(4);
      }
    }
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + long(before), events.end()), c.events) << c.name;
  }
}

TEST_F(GameAnalyticsTest, AnImpressionIsReportedToAnalyticsAndAttributionOnlyWhenItNamesANetwork) {
  StartService();
  ASSERT_TRUE(Until([] { return GameService::Instance()->IsAnalyticsOn(); }));
  platform::ImpressionData impression;
  impression.adUnit = "interstitial";
  impression.instanceName = "interstitial";
  impression.placement = "end_game_win";
  impression.country = "DE";
  impression.revenue = 0.25;
  impression.encryptedCpm = "sealed";
  // The network name is still unset here, and that alone holds the report back: the same
  // impression goes out once it is filled in below.
  AnalyticsRevenueAds::SendEvent(impression);
  EXPECT_TRUE(services->analytics().Where("type", "ad_revenue").empty());

  impression.adNetwork = "house";
  AnalyticsRevenueAds::SendEvent(impression);
  const auto events = services->analytics().Where("name", "ad_impression_mediation");
  ASSERT_EQ(events.size(), 1u);
  // The parameter order is part of the check; it is not alphabetical, so a container that sorts
  // its keys would fail here.
  std::vector<std::string> order;
  for (const auto& [key, value] : events.front()["params"].items()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency", "value",
                                             "placement", "country_code", "ad_format"}));
  EXPECT_EQ(events.front()["params"]["value"], 0.25);
  EXPECT_EQ(events.front()["params"]["ad_source"], "house");
  const auto revenue = services->analytics().Where("type", "ad_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue.front()["network"], "house");
  // The impression carries no currency; the report supplies it.
  EXPECT_EQ(revenue.front()["currency"], "USD");
  EXPECT_EQ(revenue.front()["extra"]["ecpm_payload"], "sealed");
  EXPECT_EQ(revenue.front()["extra"]["country"], "DE");
}

}  // namespace
