// The lose screen: the free, untimed revive of the first level, the ten seconds of the video
// revive later on, what a revive and a retry lead to.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/match/ui_lose.h"
#include "ui/screens_fixture.h"

namespace {

// Plays a human's defeat and checks what the lose screen offers and where its buttons lead. The
// fixture's base boots the game before the screen member is made, since making it needs the
// engine. LoseMatch then sets the display level, starts a match, kills the player, waits for the
// end of the game and only then opens the screen. The tests call the click handlers directly and
// follow the game state from there, so a handler can also be tried while its button is hidden.
struct LoseTest : ::testing::Test, screens_test::ScreensFixture {
  hh::UiLose& lose = Make<hh::UiLose>("UiLose");

  // A human player caught by the monsters, with the lose screen open.
  void LoseMatch(int displayLevel) {
    SetDisplayLevel(displayLevel);
    StartMatch(hh::Role::Human);
    player().CanDie = true;  // past the protected seconds
    player().Die(nullptr);
    ASSERT_TRUE(RunUntil(hh::GameState::END_GAME));
    lose.Show(true);
    Frames(1);
  }
  bool Shown(const engine::Handle<engine::ui::Button>& b) { return b && b->gameObject().activeSelf(); }
};

TEST_F(LoseTest, OnTheFirstLevelTheReviveIsFreeUntimedAndThereIsNoRetry) {
  LoseMatch(1);
  EXPECT_FALSE(Shown(lose.btnRetry));
  EXPECT_TRUE(lose.reviveTuts->activeSelf());
  EXPECT_FALSE(lose.imgVideo->activeSelf());
  // Twelve seconds outlast the ten that the offer lasts on later levels.
  Seconds(12);
  EXPECT_TRUE(Shown(lose.btnRevive));  // no timer on level 1
  lose.OnClickBtnRevive();
  Seconds(hh::UiLose::REVIVE_DELAY + 0.05f);
  EXPECT_FALSE(lose.IsShow());
  EXPECT_EQ(state(), hh::GameState::REVIVE);
  EXPECT_TRUE(RunUntil(hh::GameState::IN_GAME));
  EXPECT_TRUE(player().IsAlive);
}

TEST_F(LoseTest, LaterTheReviveOfferRunsOutAfterTenSecondsAndALateTapDoesNothing) {
  LoseMatch(3);
  EXPECT_TRUE(Shown(lose.btnRetry));
  EXPECT_TRUE(lose.imgVideo->activeSelf());
  Seconds(5);
  // The fill runs from 0 to 1 over ten seconds, so half the time means half the bar.
  EXPECT_NEAR(lose.imgSkipLevelBg->fillAmount, 0.5f, 0.02f);
  Seconds(5.1f);
  EXPECT_FLOAT_EQ(lose.imgSkipLevelBg->fillAmount, 1.0f);
  EXPECT_FALSE(Shown(lose.btnRevive));
  // The handler is called although its button is hidden, like a tap that arrives just too late; it
  // must start neither an advert nor a revive.
  lose.OnClickBtnRevive();
  Seconds(3);
  EXPECT_FALSE(services->adScreen().IsShowing());
  EXPECT_EQ(state(), hh::GameState::END_GAME);
}

TEST_F(LoseTest, AWatchedVideoRevivesThePlayer) {
  // The advert is made ready before the match is lost, so that its loading does not use up the ten
  // seconds of the offer.
  ASSERT_TRUE(Until([&] { return AdsReady(); }));
  LoseMatch(4);
  lose.OnClickBtnRevive();
  ASSERT_TRUE(WatchAd());
  Seconds(hh::UiLose::REVIVE_DELAY + 0.1f);
  EXPECT_FALSE(lose.IsShow());
  // The revive state may already have passed into play during the wait, so both are accepted.
  EXPECT_TRUE(state() == hh::GameState::REVIVE || state() == hh::GameState::IN_GAME);
}

TEST_F(LoseTest, WithoutAVideoOrANetworkTheDialogSaysSoAndThePlayerStaysOnTheScreen) {
  struct Case {
    bool network;
    const char* message;
  };
  services->settings().adsAvailable = false;
  LoseMatch(4);
  // Adverts are off in both cases, so the second one shows that a missing network is reported
  // ahead of a missing video.
  for (const Case& c : {Case{true, "No Video!"}, Case{false, "No Internet!"}}) {
    services->settings().network = c.network;
    lose.OnClickBtnRevive();
    Seconds(1);
    EXPECT_EQ(DialogText(), c.message);
    EXPECT_TRUE(lose.IsShow());
    EXPECT_EQ(state(), hh::GameState::END_GAME);
    // The old message is closed so that the next case can only pass on a dialog of its own.
    hh::Dialog::Instance()->Show(false);
  }
}

TEST_F(LoseTest, RetryClosesTheScreenAndReloadsTheLevel) {
  LoseMatch(3);
  const int levelBefore = game().dataLevel.level;
  lose.OnClickBtnRetry();
  EXPECT_FALSE(lose.IsShow());
  EXPECT_TRUE(game().IsLevelLoading);
  ASSERT_TRUE(RunUntil(hh::GameState::LOBBY));
  // A retry goes through a full reload and has to come back to the same level, not the next.
  EXPECT_EQ(game().dataLevel.level, levelBefore);
}

}  // namespace
