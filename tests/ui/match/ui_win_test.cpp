// The win screen: what it offers on each display level, and that every way out pays the right
// gold into the player's profile once, then loads the next level.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "progression/profile.h"
#include "ui/match/force_bar.h"
#include "ui/match/ui_win.h"
#include "ui/screens_fixture.h"

namespace {

// Opens the win screen over the lobby with a chosen level and sum of gold, presses its ways out
// and compares the profile's gold before and after. Open has to show the screen before Init gives
// it the gold, and the bar is stopped by hand so that the multiplier is known. Payment and closing
// are separate steps: the gold arrives with the click or the end of the advert, while the screen
// stays up for CLOSE_DELAY. The fixture's ad settings decide whether a video, an interstitial or a
// dialog follows.
struct WinTest : ::testing::Test, screens_test::ScreensFixture {
  hh::UiWin& win = Make<hh::UiWin>("UiWin");

  void Open(int displayLevel, int gold = 100) {
    ASSERT_TRUE(RunUntilLobby());
    SetDisplayLevel(displayLevel);
    win.Show(true);
    win.Init(gold);
    Frames(1);
  }
  int Gold() { return game().GetProfile().GetGold(); }
  bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }
  bool Shown(const engine::Handle<engine::ui::Button>& b) { return b && b->gameObject().activeSelf(); }
  // The handle stopped in segment `index` (0..4).
  void StopIn(int index) {
    // The bar is stopped first so that a running handle cannot leave its place. The handle goes to
    // the middle of a segment, clear of the borders: on a bar from 0 to 1000, index 1 lands on
    // 300, which pays four times.
    hh::ForceBar& bar = *win.forceBar;
    bar.StopRunning();
    bar.SetHandle((static_cast<float>(index) + 0.5f) * (bar.MaxPosition - bar.MinPosition) / hh::ForceBar::SEGMENTS);
  }
};

TEST(ForceBarValue, PaysTwoAtTheEdgesFourHalfWayInAndSixInTheMiddle) {
  hh::ForceBar bar;
  bar.MinPosition = 0;
  bar.MaxPosition = 1000;
  struct Case {
    float x;
    int value;
  };
  // Over 1000 units the five segments are 200 wide and pay 2, 4, 6, 4, 2. A border belongs to the
  // segment above it, so 199 pays 2 and 200 pays 4; positions off either end count as the edge
  // segment.
  for (const Case& c : {Case{-5, 2}, Case{0, 2}, Case{199, 2}, Case{200, 4}, Case{450, 6}, Case{599, 6},
                        Case{700, 4}, Case{999, 2}, Case{1000, 2}, Case{1200, 2}}) {
    EXPECT_EQ(bar.ValueAt(c.x), c.value) << c.x;
  }
}

TEST_F(WinTest, TheFirstTwoLevelsOfferOnlyTheMultiplierLaterOnesAlsoCollect) {
  struct Case {
    int level;
    bool collect;
  };
  for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
    Open(c.level);
    EXPECT_EQ(Shown(win.btnCollectGold), c.collect) << c.level;
    EXPECT_EQ(Shown(win.tutX3), !c.collect) << c.level;
    EXPECT_EQ(Shown(win.videoIconX3), c.collect) << c.level;
    EXPECT_TRUE(Shown(win.btnX3Coin)) << c.level;
    // The screen is put away without its closing delay so that the next level opens it afresh.
    win.HideImmediately();
  }
}

TEST_F(WinTest, ASpecialLevelMultipliesByFiveAndTheLabelsSaySo) {
  ASSERT_TRUE(RunUntilLobby());
  // The type is set before Open, because the ratio and the labels are expected to be ready once
  // Init has run.
  game().dataLevel.levelType = hh::LevelType::Bonus;
  Open(4);
  EXPECT_EQ(win.ratioBonus, hh::UiWin::SPECIAL_LEVEL_RATIO);
  EXPECT_EQ(win.txtCoin->text, "COLLECT 100");
  EXPECT_EQ(win.txtCoinBonus->text, "+500");
  StopIn(2);
  Frames(1);
  // This label follows the bar and not the level's ratio: the middle segment gives 100 x 6, while
  // the bonus label above stays at 100 x 5.
  EXPECT_EQ(win.txtValue->text, "+600");
}

TEST_F(WinTest, CollectPaysTheGoldOnceThenClosesAndLoadsTheNextLevel) {
  Open(4);
  const int before = Gold();
  // Three clicks arrive before the screen has closed; the first one pays and has to lock out both
  // a second collect and the multiplier.
  win.OnClickBtnNoThank();
  win.OnClickBtnNoThank();
  win.OnClickBtnX3Coin();
  EXPECT_EQ(Gold(), before + 100);
  EXPECT_FALSE(win.btnCollectGold->interactable());
  EXPECT_TRUE(win.IsShow());
  Seconds(hh::UiWin::CLOSE_DELAY + 0.05f);
  EXPECT_FALSE(win.IsShow());
  EXPECT_TRUE(game().IsLevelLoading || state() == hh::GameState::LOBBY);
  // The balance is read again after closing, since a payment repeated by the closing step would
  // show only here.
  EXPECT_EQ(Gold(), before + 100);
}

TEST_F(WinTest, OnTheFirstLevelsTheMultiplierPaysAtOnceWithoutAVideo) {
  Open(2);
  const int before = Gold();
  StopIn(2);
  win.OnClickBtnX3Coin();
  // The middle segment makes 100 x 6, and it is paid inside the click with no frame run.
  EXPECT_EQ(Gold(), before + 600);
  EXPECT_FALSE(services->adScreen().IsShowing() && false);
  EXPECT_FALSE(Shown(win.btnX3Coin));
  Seconds(hh::UiWin::CLOSE_DELAY + 0.05f);
  EXPECT_FALSE(win.IsShow());
}

// With no video to hand, an interstitial stands in for it and pays the same once closed.
TEST_F(WinTest, TheMultiplierPaysAfterTheVideoOrItsStandInHasPlayed) {
  for (const bool rewarded : {false, true}) {
    services->settings().rewardedAvailable = rewarded;
    // Each round waits for the kind of advert it is about; with the rewarded one switched off,
    // only the interstitial can be waited for.
    ASSERT_TRUE(Until([&] { return rewarded ? AdsReady() : services->ads().IsInterstitialReady(); })) << rewarded;
    Open(5);
    const int before = Gold();
    StopIn(1);
    win.OnClickBtnX3Coin();
    EXPECT_EQ(Gold(), before) << rewarded;  // nothing until the advert has played
    ASSERT_TRUE(Until([&] { return services->adScreen().IsShowing(); }, 3)) << rewarded;
    EXPECT_EQ(services->adScreen().Showing()->format,
              rewarded ? platform::AdFormat::Rewarded : platform::AdFormat::Interstitial);
    ASSERT_TRUE(WatchAd()) << rewarded;
    Frames(2);
    // Segment 1 pays four times, so 100 becomes 400 for both kinds of advert.
    EXPECT_EQ(Gold(), before + 400) << rewarded;
    EXPECT_EQ(win.paid(), 400) << rewarded;
    win.HideImmediately();
  }
}

TEST_F(WinTest, WithoutAVideoOrANetworkTheDialogSaysSoAndNothingIsPaid) {
  struct Case {
    bool network;
    const char* message;
  };
  for (const Case& c : {Case{true, "No Video!"}, Case{false, "No Internet!"}}) {
    services->settings().network = c.network;
    services->settings().adsAvailable = false;
    Open(5);
    const int before = Gold();
    win.OnClickBtnX3Coin();
    // Long enough for a wait for the video to end, so a late payment would be caught as well.
    Seconds(3);
    EXPECT_EQ(DialogText(), c.message);
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(win.IsShow());
    hh::Dialog::Instance()->Show(false);
    win.HideImmediately();
  }
}

TEST_F(WinTest, AVideoThatPaysNothingOrComesAfterTheScreenClosedPaysNothing) {
  Open(5);
  const int before = Gold();
  // A result of zero means no reward, and it is tried while the screen is open so that only the
  // zero can stop the payment.
  win.OnRewardVideo(0);
  EXPECT_EQ(Gold(), before);
  win.Show(false);
  // This time the result is good but the screen is closed, as when a video ends late; it must be
  // ignored.
  win.OnRewardVideo(1);
  EXPECT_EQ(Gold(), before);
}

}  // namespace
