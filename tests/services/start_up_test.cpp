// The start of a run over the real game: the loading screen, the consent question, the services
// it starts, notifications and the offline pause.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "game/match_fixture.h"
#include "platform/scratch_dir.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/game_service.h"
#include "services/loading_start_manager.h"
#include "services/notification_manager.h"
#include "services/popup_gdpr.h"
#include "services/popup_no_internet.h"

using namespace hh;

namespace {

// Every test builds its own game fixture, and Start brings up the loading screen over it. Settings
// and stored preferences that the start should see have to be set before that call.
class StartUpTest : public ::testing::Test {
 protected:
  // The fixture's content has no notification table: the game's own is used.
  LoadingStartManager& Start(LoadingStartManager::Options options = {}) {
    // The table goes in after Create and before the two frames, so what the start schedules during
    // those frames already finds the game's own titles and texts.
    LoadingStartManager& manager = LoadingStartManager::Create(f.engine, options);
    NotificationManager::Instance()->data = DataNotification::Parse(
        testing_support::ReadFile(std::string(HH_SOURCE_CONTENT_DIR) + "/data/DataNotification.json"), "DataNotification");
    f.Frames(2);
    return manager;
  }
  // The added half rounds to the nearest whole frame, since the cast alone cuts down: 3 s gives
  // 180 frames.
  void Seconds(float s) { f.Frames(static_cast<int>(s * 60 + 0.5f)); }

  testing_support::GameFixture f;
};

TEST_F(StartUpTest, OnTheFirstRunNothingStartsUntilTheConsentQuestionIsAnswered) {
  LoadingStartManager& manager = Start();
  ASSERT_TRUE(manager.consent->isShown());
  // Six seconds is twice the wait that is enough once the question is answered, so the false
  // results below come from the missing answer and not from stopping too early.
  Seconds(6);
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_FALSE(f.services->ads().IsInitialized());
  EXPECT_FALSE(GameService::Instance()->IsInitialized());
  EXPECT_FALSE(manager.IsFinished());
  // The steps share the first 0.9 of the bar, so one of four gives at most 0.225; the small term
  // absorbs float rounding.
  EXPECT_LE(manager.Progress(), 0.9f * 1 / 4 + 1e-4f);  // only the level is loaded
  // SHOW_KEY is already 1 with no answer given: it records that the question was shown, while
  // AGREE_KEY holds the reply.
  EXPECT_EQ(engine::Prefs::GetInt(PopupGDPR::SHOW_KEY), 1);

  // No frame runs between the click and the next check, so the answer has to be stored inside the
  // call itself.
  manager.consent->OnClickAgree();
  EXPECT_EQ(engine::Prefs::GetInt(PopupGDPR::AGREE_KEY), PopupGDPR::AGREED);
  Seconds(3);
  EXPECT_TRUE(manager.IsFinished());
  EXPECT_FLOAT_EQ(manager.Progress(), 1);
  EXPECT_TRUE(f.services->ads().consent());
  EXPECT_TRUE(GameService::Instance()->IsAnalyticsOn());
  // Only the newest event is compared, so whatever the start logged earlier does not matter.
  Analytics::LogTapToPlay();
  EXPECT_EQ(f.services->analytics().EventNames().back(), "tap_to_play");
}

TEST_F(StartUpTest, ALaterRunStartsAtOnceWithTheRememberedAnswer) {
  // Both keys are written before Start, as an earlier run would leave them; set later, they would
  // come after the choice to show the question.
  engine::Prefs::SetInt(PopupGDPR::SHOW_KEY, 1);
  engine::Prefs::SetInt(PopupGDPR::AGREE_KEY, PopupGDPR::DECLINED);
  LoadingStartManager& manager = Start();
  EXPECT_FALSE(manager.consent->isShown());
  EXPECT_TRUE(manager.IsInitialized());
  Seconds(3);
  // Declining does not hold the services back: ads and the game service still start, but without
  // ad consent and with analytics off.
  EXPECT_TRUE(f.services->ads().IsInitialized());
  EXPECT_FALSE(f.services->ads().consent());
  EXPECT_TRUE(GameService::Instance()->IsInitialized());
  EXPECT_FALSE(GameService::Instance()->IsAnalyticsOn());
}

TEST_F(StartUpTest, TheBarNeverRunsAheadOfTheStepsAndFillsTowardsNinetyPercent) {
  f.services->settings().analyticsAvailable = true;
  // The delay must be set before Start, and it is long enough to hold one step open while the
  // others finish.
  f.services->settings().remoteConfigDelaySeconds = 20;  // the remote values come late
  LoadingStartManager& manager = Start({true});
  // At 8 s the 20 s delay is still running, so three of four steps are done and the bar rests at
  // 0.9 * 3 / 4 = 0.675.
  Seconds(8);
  EXPECT_EQ(manager.StepsDone(), 3);
  EXPECT_NEAR(manager.Progress(), 0.9f * 3 / 4, 1e-3f);
  // 8 + 13 = 21 s, just past the delay, so the last step can complete.
  Seconds(13);
  EXPECT_TRUE(manager.IsFinished());
}

TEST_F(StartUpTest, TheOpenAppNotificationIsScheduledADayAheadFromTheTexts) {
  Start({true});
  NotificationManager* notifications = NotificationManager::Instance();
  ASSERT_NE(notifications, nullptr);
  ASSERT_NE(notifications->identifierOpenApp, 0);
  const platform::LocalNotification* sent = f.services->notifications().Find(notifications->identifierOpenApp);
  ASSERT_NE(sent, nullptr);
  // The open-app notification takes its words from the Spin entry. Any title and any text of that
  // entry pass, so the test does not depend on which ones were picked.
  const DataNoti& spin = notifications->data.DictDataNoti.at(TypeNoti::Spin);
  EXPECT_NE(std::find(spin.ListTitles.begin(), spin.ListTitles.end(), sent->title), spin.ListTitles.end());
  EXPECT_NE(std::find(spin.ListContents.begin(), spin.ListContents.end(), sent->text), spin.ListContents.end());
  // The difference is turned into fractional hours; the tolerance of 0.01 h is 36 s, which covers
  // the time between scheduling and this line.
  const auto hours = std::chrono::duration<double, std::ratio<3600>>(sent->fireTime - std::chrono::system_clock::now());
  EXPECT_NEAR(hours.count(), 24, 0.01);
  EXPECT_EQ(f.services->deviceEvents().Where("action", "register_channel").size(), 2u);
}

TEST_F(StartUpTest, TwoFreeSpinsKeepOneNotificationMovedToADayAfterTheLater) {
  Start({true});
  NotificationManager* notifications = NotificationManager::Instance();
  notifications->SendNotiLuckyWheel();
  const int first = notifications->identifierSpin;
  // The fire time is copied, so it keeps the earlier value when the second call moves the
  // notification.
  const auto firstFire = f.services->notifications().Find(first)->fireTime;
  Seconds(1);
  notifications->SendNotiLuckyWheel();
  // The identifier stays the same because the pending notification is replaced, not joined by
  // another; hence the total of two below.
  EXPECT_EQ(notifications->identifierSpin, first);
  EXPECT_GT(f.services->notifications().Find(first)->fireTime, firstFire);
  EXPECT_EQ(f.services->notifications().ScheduledCount(), 2);  // the open-app one and this one
}

TEST_F(StartUpTest, GoingOfflineFreezesTheGameWithinTheIntervalAndOnlineResumesIt) {
  Start({true});
  PopupNoInternet* offline = f.engine.FindObjectOfType<PopupNoInternet>();
  ASSERT_NE(offline, nullptr);
  Seconds(1);
  f.services->settings().network = false;
  // Ten seconds has to cover at least one connection check.
  Seconds(10);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(offline->panelShown);
  f.services->settings().network = true;
  // The game's time scale is 0 during this wait, so the check that resumes it cannot depend on
  // scaled time.
  Seconds(10);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(offline->panelShown);
}

TEST_F(StartUpTest, TheOfflineCheckLeavesAPlayersPauseAlone) {
  Start({true});
  PopupNoInternet* offline = f.engine.FindObjectOfType<PopupNoInternet>();
  f.game().Pause();
  // This wait is longer than the ten seconds that were enough for a check in the test above, so a
  // check has run while online and must not have set the scale back to 1.
  Seconds(11);
  EXPECT_EQ(engine::Time::timeScale(), 0);  // paused by the player, and online
  EXPECT_FALSE(offline->panelShown);
}

TEST(DataNotification, BadTablesLeaveTheBrokenEntryOutAndSayWhere) {
  struct Case {
    const char* text;
    const char* message;
    size_t entries;
  };
  // A broken entry costs only itself: in the third case Spin is dropped for its empty list and
  // Open_App stays, leaving 1. In the fourth a single non-string title drops the only entry,
  // leaving 0.
  const Case cases[] = {
      {"", "not valid JSON", 0},
      {"[1]", "expected an object at the top level", 0},
      {R"({"DictDataNoti": {"Spin": {"ListTitles": ["a"], "ListContents": []}, "Open_App": {"ListTitles": ["b"], "ListContents": ["c"]}}})",
       "object 'DictDataNoti.Spin', field 'ListContents': must be a non-empty list", 1},
      {R"({"DictDataNoti": {"Spin": {"ListTitles": ["a", 3], "ListContents": ["x"]}}})", "field 'ListTitles[1]': expected a string", 0},
  };
  for (const Case& c : cases) {
    // A new capture for each case, opened before Parse, keeps a message from an earlier case from
    // satisfying this one.
    engine::LogCapture log;
    const DataNotification table = DataNotification::Parse(c.text, "notes.json");
    EXPECT_EQ(table.DictDataNoti.size(), c.entries) << c.text;
    EXPECT_TRUE(log.Contains(c.message)) << c.text;
    EXPECT_TRUE(log.Contains("notes.json")) << c.text;
  }
}

}  // namespace

namespace {

// What a match leaves in analytics.jsonl: one JSON object a line, each with its time.
TEST(MatchAnalytics, AWonMatchIsInTheEventLogWithItsLevel) {
  testing_support::MatchFixture f;
  LoadingStartManager::Create(f.engine, {true});
  ASSERT_TRUE(f.RunUntilLobby());
  f.Seconds(2);
  // Checked before the match, so that a failure here points at the start and not at the event log.
  ASSERT_TRUE(GameService::Instance()->IsAnalyticsOn());
  f.StartMatch(Role::Human);
  // The side passed as false is the monsters; with them gone the humans win, and the player was
  // started as one.
  f.KillSide(false, f.Others(true).front());
  f.Frames(2);
  std::ifstream in(f.dataDir / platform::Analytics::FILE_NAME);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    // Each line is parsed alone, so a record that is cut short or spread over two lines throws and
    // fails the test.
    const nlohmann::json record = nlohmann::json::parse(line);
    EXPECT_TRUE(record.contains("at")) << line;
    // The defaults let records without a type or name through without throwing, and records of
    // other types are skipped.
    if (record.value("type", "") == "event") events.push_back(record.value("name", ""));
  }
  EXPECT_NE(std::find(events.begin(), events.end(), "tap_to_play"), events.end());
  // The win must be the last event, with the level written as three digits.
  EXPECT_EQ(events.back(), "level_win_001");
}

}  // namespace
