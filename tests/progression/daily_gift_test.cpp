/*
 * The tests replace the game's clock with a member they move by hand, then ask DailyGift whether a
 * gift is due and take it through the button and the reward popup, which pays gold into the
 * profile. The progress of a round is kept in the preference store under DailyGift::KEY, so a
 * newly made button carries on where the last one stopped. A gift counts as paid only once the
 * popup's claim is clicked.
 */
#include "progression/daily_gift.h"

#include <gtest/gtest.h>

#include "core/helper.h"
#include "engine/core/log.h"
#include "progression/economy_fixture.h"
#include "progression/reward_popups.h"

using namespace hh;
using economy_test::EconomyTest;

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

class DailyGiftTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // Ten minutes before the year ends, so the third gift, 15 minutes in, falls at 00:05 on the
    // next day. The waits must not depend on the calendar date.
    start = Helper::DateTime(std::chrono::local_days(std::chrono::year(2024) / 12 / 31)) + hours(23) + minutes(50);
    now = start;
    // The lambda reads `now` at each call, so assigning to it moves the game's time. It captures
    // the fixture, which is why TearDown has to take it out again.
    Helper::SetClock([this] { return now; });
    popup = std::make_unique<PopupRewardEndGame>(*data, *profile, tables());
  }
  void TearDown() override { Helper::SetClock({}); }

  // The lobby's button as a restarted game would make it.
  DailyGiftUI Button() { return DailyGiftUI(tables(), *popup); }
  bool Available() { return DailyGift::Instance().IsAvailable(); }
  void TakeGift() {
    DailyGiftUI button = Button();
    button.OnClick(0.5f);
    ASSERT_TRUE(popup->IsShown());
    popup->OnClickClaim();
  }

  Helper::DateTime start, now;
  std::unique_ptr<PopupRewardEndGame> popup;
};

TEST_F(DailyGiftTest, ThreeGiftsADayFiveAndTenMinutesApartThenANewRoundADayAfterTheSecond) {
  const struct {
    const char* when;
    Helper::DateTime::duration after;  // since the start
    bool available;
    bool take;
  } steps[] = {
      {"first, at once", {}, true, true},
      {"4:59 later", minutes(4) + seconds(59), false, false},
      {"5:00 later (over midnight)", minutes(5), true, true},
      {"9:59 after the second", minutes(5) + minutes(9) + seconds(59), false, false},
      {"10:00 after the second", minutes(15), true, true},
      {"23 h after the second", minutes(5) + hours(23), false, false},
      {"24 h after the second", minutes(5) + hours(24), true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.when);
    // Offsets count from the start, not from the previous step: the second gift is taken at 5
    // minutes, so the new round opens 24 hours and 5 minutes in.
    now = start + step.after;
    EXPECT_EQ(Available(), step.available);
    if (step.take) TakeGift();
  }
  EXPECT_EQ(DailyGift::Instance().OpenTime, 1);  // the last gift began a new round
}

TEST_F(DailyGiftTest, AClockMovedBackGivesNoGiftAndAClockMovedForwardOnlyWhatTheRulesAllow) {
  TakeGift();
  now = start - hours(2);  // set back before the first gift
  EXPECT_FALSE(Available());
  // 300 seconds is the normal wait after a first gift.
  EXPECT_GT(DailyGift::Instance().TimeToNextOpen(), 300);  // the wait grew, it did not run out
  now = start + hours(30);  // forward a long way: one gift, the round's next, not a pile
  EXPECT_TRUE(Available());
  TakeGift();
  EXPECT_EQ(DailyGift::Instance().OpenTime, 1);  // the round ran its day: a new one began
  EXPECT_FALSE(Available());
}

TEST_F(DailyGiftTest, TheButtonSaysFreeOrTheTimeLeftAndAGiftPaysGoldInTheTablesRange) {
  DailyGiftUI button = Button();
  button.Update();
  EXPECT_TRUE(button.IsUsable());
  EXPECT_EQ(button.label(), "Free!");
  // The argument is the draw for the amount: 0 gives the lowest gold in the table.
  button.OnClick(0);
  EXPECT_EQ(popup->reward().Type, TypeEquipment::COIN);
  EXPECT_EQ(popup->reward().NumberCoinReplace, tables().dailyGift.goldMin);
  popup->OnClickClaim();
  EXPECT_EQ(profile->GetGold(), tables().dailyGift.goldMin);
  EXPECT_FALSE(button.IsUsable());
  EXPECT_EQ(button.label(), "5m 0s");
  // 5:00 less 4:15 leaves 45 seconds, and Update is what refreshes the label.
  now += minutes(4) + seconds(15);
  button.Update();
  EXPECT_EQ(button.label(), "45s");
  const struct {
    int seconds;
    const char* text;
  } texts[] = {{0, "0s"}, {59, "59s"}, {60, "1m 0s"}, {3599, "59m 59s"}, {3600, "1h 0m"}, {86399, "23h 59m"}};
  for (const auto& t : texts) EXPECT_EQ(DailyGiftUI::TimeLeftText(t.seconds), t.text);
  // A draw of exactly 1 must give the top of the range, not one past it.
  EXPECT_EQ(UniformInRange(1, 200, 499), 499);
}

TEST_F(DailyGiftTest, AGiftClaimedTwiceOrWhileThePopupShowsIsPaidOnce) {
  DailyGiftUI button = Button();
  button.OnClick(0.5f);
  button.OnClick(0.5f);  // the popup still shows the first
  popup->OnClickClaim();
  popup->OnClickClaim();
  EXPECT_EQ(DailyGift::Instance().OpenTime, 1);
  EXPECT_EQ(profile->GetGold(), UniformInRange(0.5f, tables().dailyGift.goldMin, tables().dailyGift.goldMax));
}

TEST_F(DailyGiftTest, AStoredRecordThatDoesNotReadStartsAFreshRoundWithALogLine) {
  engine::LogCapture log;
  // One unreadable field discards the whole record, so the stored count of 2 reads as 0.
  engine::Prefs::SetString(DailyGift::KEY, R"({"firstOpen": "yesterday", "OpenTime": 2})");
  EXPECT_EQ(DailyGift::Instance().OpenTime, 0);
  EXPECT_TRUE(log.Contains("\"DailyGift\""));
  engine::Prefs::SetString(DailyGift::KEY, "{}");  // two characters: a fresh record, quietly
  // Drops the line logged by the bad record, so that only the next read is judged.
  log.Clear();
  EXPECT_EQ(DailyGift::Instance().OpenTime, 0);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
