/*
 * Plays the lucky wheel on a small table of eight known pieces and a clock the tests can move. A
 * spin starts from a button or from SpinTo, turns while Update receives time, and on stopping pays
 * gold or hands an item to the reward popup. Finished spins also advance a track with a prize of
 * its own. Spin allowances, the count and owned items live in the player's store, so Restart can
 * rebuild the wheel and popup and find them again.
 */
#include "progression/lucky_wheel.h"

#include <gtest/gtest.h>

#include "core/helper.h"
#include "progression/economy_fixture.h"
#include "progression/reward_popups.h"

using namespace hh;
using economy_test::EconomyTest;
using economy_test::FRAME;

namespace {

using std::chrono::hours;
using std::chrono::minutes;

// Items carry `amountOrId` as their id and the other kinds carry it as an amount. `replace` is the
// gold paid when the prize is already owned, so Slot(HAT, 3, 100) is hat 3, or 100 gold the second
// time.
DataRewardLuckyWheel Slot(TypeGift type, int amountOrId, int replace = 0) {
  DataRewardLuckyWheel slot;
  slot.Type = type;
  const bool isItem = type == TypeGift::HAT || type == TypeGift::SKIN || type == TypeGift::PET;
  (isItem ? slot.IdType : slot.Amount) = amountOrId;
  slot.NumberCoinReplace = replace;
  return slot;
}

class WheelTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    now = Helper::DateTime(std::chrono::local_days(std::chrono::year(2024) / 3 / 14)) + hours(10);
    // The clock reads the member on each call, so a test moves time simply by assigning `now`.
    Helper::SetClock([this] { return now; });
    wheelTables.luckyWheel.NumberSpinDaily = 2;
    // The position in this list is the slot number that SpinTo takes: slot 0 is 50 gold, slot 1 is
    // hat 3, and slot 7 is pet 3.
    wheelTables.luckyWheel.ListDataRewrds = {Slot(TypeGift::GOLD, 50),  Slot(TypeGift::HAT, 3, 100), Slot(TypeGift::GOLD, 100),
                                             Slot(TypeGift::SKIN, 4, 150), Slot(TypeGift::X5_GOLD, 30), Slot(TypeGift::REMOVE_ADS, 0, 300),
                                             Slot(TypeGift::MINI_CEW, 20), Slot(TypeGift::PET, 3, 200)};
    RewardEndGame track;
    track.Type = TypeEquipment::HAT;
    track.Id = 6;
    track.NumberWin = 3;
    // Hat 6 is given at the third spin, so any test that spins three times meets this prize unless
    // the hat is owned beforehand.
    wheelTables.luckyWheel.ListDataReceiveFrees = {track};
    Restart();
  }
  // The installed clock holds a pointer to this fixture and has to be removed before the fixture
  // is destroyed.
  void TearDown() override { Helper::SetClock({}); }

  // The game starts again: a fresh wheel and popup over the same store.
  void Restart() {
    // The old wheel was built on the old popup, so it is destroyed before the popup is replaced.
    wheel.reset();
    popup = std::make_unique<PopupRewardEndGame>(*data, *profile, wheelTables);
    wheel = std::make_unique<LuckyWheel>(*data, *profile, wheelTables, *popup);
    wheel->OnMessage.Subscribe([this](const std::string& m) { messages.push_back(m); });
    wheel->Show(true);
  }
  // Aims at the middle of a piece, away from rounding at its edges: slot 2 gives 2.5 / 8 = 0.3125,
  // which is drawn as slot 2 again.
  static float Landing(int slot) { return (static_cast<float>(slot) + 0.5f) / LuckyWheel::NUMBER_PIECE_OF_WHEEL; }
  std::function<void(float)> Tick() {
    return [this](float dt) { wheel->Update(dt); };
  }
  void SpinTo(int slot) {
    // Starts the turn directly instead of through a button, so tests can spin repeatedly without
    // using up the free or video spins.
    wheel->StartRotateWheel(true, Landing(slot));
    RunFor(LuckyWheel::TIME_ROTATE + 0.1f, Tick());
  }

  Helper::DateTime now;
  EconomyTables wheelTables;
  std::unique_ptr<PopupRewardEndGame> popup;
  // Declared after the popup so that it is destroyed before it, the same order Restart keeps.
  std::unique_ptr<LuckyWheel> wheel;
  std::vector<std::string> messages;
};

TEST(LuckyWheelDraw, ARandomValueFallsOnOneOfTheEightPiecesEvenly) {
  const struct {
    float value;
    int slot;
  } cases[] = {{0, 0}, {0.124f, 0}, {0.125f, 1}, {0.5f, 4}, {0.874f, 6}, {0.875f, 7}, {0.9999f, 7}, {1, 7}};
  for (const auto& c : cases) EXPECT_EQ(LuckyWheel::DrawSlot(c.value, 8), c.slot) << c.value;
  // Six full turns backwards (6 x 360 = 2160) come before the landing, and pieces are 45 degrees
  // apart, so slot 3 ends at 135 - 2160 = -2025.
  EXPECT_EQ(LuckyWheel::LandingAngle(0), -2160);
  EXPECT_EQ(LuckyWheel::LandingAngle(3), 3 * 45 - 2160);
}

TEST_F(WheelTest, AFreeSpinTurnsForThreeSecondsLandsOnTheDrawnPieceAndPays) {
  ASSERT_TRUE(wheel->CanSpinFree());
  wheel->OnClickBtnFreeSpin();  // the seeded draw
  const int slot = wheel->slotWheel();
  // The free spin is spent when the wheel starts, not when it stops, so leaving midway does not
  // give it back.
  EXPECT_FALSE(data->GetFreeSpin());
  EXPECT_FALSE(wheel->CanSpinFree());
  EXPECT_FALSE(wheel->CanSpinVideo());  // both wait for the wheel
  RunFor(1.5f, Tick());
  EXPECT_TRUE(wheel->IsRotating());
  EXPECT_LT(wheel->rotation(), 0);
  EXPECT_GT(wheel->rotation(), LuckyWheel::LandingAngle(slot));
  // 1.5 + 1.6 = 3.1 seconds in total, just over the turning time.
  RunFor(1.6f, Tick());
  EXPECT_FALSE(wheel->IsRotating());
  EXPECT_FLOAT_EQ(wheel->rotation(), LuckyWheel::LandingAngle(slot));
  // Despite its name the counter includes free spins; it is the number that the track follows.
  EXPECT_EQ(data->GetNumberWatchVideoSpin(), 1);
  // The count-down starts from seven hours and has already lost a moment, and the text drops the
  // seconds.
  EXPECT_EQ(wheel->ClockText(), "06H 59M");
}

TEST_F(WheelTest, EachKindOfPiecePaysItsOwnWay) {
  // Without this the third spin below would reach the track's entry and open the popup in the
  // middle of the sums.
  data->SetUnlockSkin(TypeEquipment::HAT, 6);  // the track's item, so that its popup stays away
  SpinTo(2);  // gold
  EXPECT_EQ(profile->GetGold(), 100);
  SpinTo(4);  // five times its amount
  // The balance runs on through the test: 100 + 5 x 30 = 250 here, then + 20 = 270.
  EXPECT_EQ(profile->GetGold(), 250);
  SpinTo(6);  // a small gold prize
  EXPECT_EQ(profile->GetGold(), 270);
  EXPECT_FALSE(wheel->pieces()[5].showsGold);
  SpinTo(5);  // no more ads; a second time, its replacement gold
  EXPECT_TRUE(data->IsNoAds());
  EXPECT_TRUE(wheel->pieces()[5].showsGold);
  SpinTo(5);
  // 270 + 300, the replacement gold of the piece that removes ads.
  EXPECT_EQ(profile->GetGold(), 570);
  SpinTo(1);  // an item not owned: shown in the popup, and the player's now
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::HAT, 3));
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->reward().Id, 3);
  EXPECT_FALSE(popup->ShowsGold());  // it shows the item; its claim finds it owned and pays its replacement, none
  popup->OnClickClaim();
  EXPECT_EQ(profile->GetGold(), 570);
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::HAT), 0);  // won, not worn
  EXPECT_TRUE(wheel->pieces()[1].showsGold);
  EXPECT_EQ(wheel->pieces()[1].amount, 100);
  SpinTo(1);  // the same item again: its replacement gold
  EXPECT_EQ(profile->GetGold(), 670);
}

TEST_F(WheelTest, TheNextFreeSpinComesSevenHoursLaterAndSurvivesARestart) {
  wheel->OnClickBtnFreeSpin();
  RunFor(LuckyWheel::TIME_ROTATE + 0.1f, Tick());
  const struct {
    const char* when;
    Helper::DateTime at;
    // These times are worked out from 10:00 before the loop starts to change `now`, so one case
    // does not shift the next.
    bool usable;
  } cases[] = {{"16:59", now + hours(6) + minutes(59), false},
               {"17:00", now + hours(7), true},
               {"18:00", now + hours(8), true},
               {"clock moved back to 09:00", now - hours(1), false}};
  const Helper::DateTime spunAt = now;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    now = c.at;
    // Rebuilding makes the wheel work out the wait from the stored time. The last case also shows
    // that having been ready at 18:00 is not remembered once the clock goes back.
    Restart();
    EXPECT_EQ(wheel->CanSpinFree(), c.usable);
    EXPECT_EQ(wheel->ClockText().empty(), c.usable);
  }
  now = spunAt + hours(6) + minutes(59) + std::chrono::seconds(58);  // two seconds to go
  Restart();
  // `now` stays two seconds short during this run, so only the time passed to Update can finish
  // the wait.
  RunFor(2.05f, Tick());  // the count-down runs in real time while the wheel is shown
  EXPECT_TRUE(wheel->CanSpinFree());
}

TEST_F(WheelTest, VideoSpinsAreLimitedToTheDailyNumberAndRefillOnANewDay) {
  VideosReady();
  for (int spin = 0; spin < 2; ++spin) {
    ASSERT_TRUE(wheel->CanSpinVideo());
    wheel->OnClickBtnVideoSpin();
    // The click only asks for a video; the wheel starts to turn some time after, once the video
    // has been earned.
    ASSERT_TRUE(RunUntil([&] { return wheel->IsRotating(); }, 5, Tick()));
    RunFor(LuckyWheel::TIME_ROTATE + 0.1f, Tick());
    // The next rewarded video has to load before the button can be used again.
    ASSERT_TRUE(RunUntil([&] { return services->ads().IsRewardedReady(); }, 5, Tick()));
  }
  // This number is what remains of the day's two, and it counts down.
  EXPECT_EQ(data->GetNumberWatchDailyVideo(), 0);
  EXPECT_EQ(data->GetNumberWatchVideoSpin(), 2);
  EXPECT_FALSE(wheel->CanSpinVideo());
  EXPECT_TRUE(data->GetFreeSpin());  // video spins leave the free one alone
  now += hours(24);
  Restart();
  EXPECT_EQ(data->GetNumberWatchDailyVideo(), 2);
  EXPECT_TRUE(wheel->CanSpinVideo());
  EXPECT_TRUE(messages.empty());
}

TEST_F(WheelTest, AFailedVideoSpinTellsThePlayerAndSpinsNothing) {
  NoAds();
  wheel->OnClickBtnVideoSpin();
  ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 3, Tick()));
  EXPECT_EQ(messages, (std::vector<std::string>{"No Video!"}));
  EXPECT_FALSE(wheel->IsRotating());
  // The allowance is untouched: a video that could not be shown costs no spin.
  EXPECT_EQ(data->GetNumberWatchDailyVideo(), 2);
}

TEST_F(WheelTest, TheTrackPaysItsItemWhenTheSpinsReachItAndItsClaimPaysAThousand) {
  SpinTo(0);
  SpinTo(0);
  EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 6));
  EXPECT_FALSE(wheel->track()[0].reached);
  SpinTo(0);  // the third spin reaches the entry at 3
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::HAT, 6));
  EXPECT_TRUE(wheel->track()[0].reached);
  // The bar is full at twenty spins, so an entry at three sits at 3 / 20 = 0.15.
  EXPECT_FLOAT_EQ(wheel->track()[0].position, 3.0f / 20);
  EXPECT_FLOAT_EQ(wheel->trackFill(), 3.0f / 20);
  ASSERT_TRUE(popup->IsShown());
  // Taken after the third spin has paid its 50. The hat was unlocked as the track was reached, so
  // the claim finds it owned and pays the replacement gold.
  const int before = profile->GetGold();
  popup->OnClickClaim();
  EXPECT_EQ(profile->GetGold(), before + LuckyWheel::TRACK_COIN_REPLACE);
  SpinTo(0);  // reached and owned: paid once only
  EXPECT_EQ(profile->GetGold(), before + LuckyWheel::TRACK_COIN_REPLACE + 50);
  EXPECT_FALSE(popup->IsShown());
}

}  // namespace
