// The in-level ad break over a real match: the level's timer, the count-down widget and the
// interstitial it ends in, with the twenty-second cap between interstitials.

#include "services/inter_ingame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_manager.h"
#include "game/match_fixture.h"
#include "services/ad_manager.h"

using namespace hh;

namespace {

// Builds the count-down and the ad manager over a real match fixture, brings the game to the lobby
// and turns mid-level ads on, so that each test can start its match at once.
class InterIngameTest : public ::testing::Test {
 protected:
  InterIngameTest() : countdown(InterIngame::Create(f.engine)) {
    AdManager::Create(f.engine).Init();
    EXPECT_TRUE(f.RunUntilLobby());
    f.level().adsInMiddle = true;
    f.game().dataLevel.displayLevel = 3;
  }
  std::string Text() { return countdown.text->text; }
  bool AdShowing() { return f.services->adScreen().IsShowing(); }

  // Must stay declared before countdown: members are initialized in declaration order, and the
  // widget is created in this fixture's engine.
  testing_support::MatchFixture f;
  InterIngame& countdown;
};

TEST_F(InterIngameTest, FiftySecondsInTheCountDownRunsFiveToZeroAndAsksForTheAdOnce) {
  f.StartMatch(Role::Human);
  f.player().CanDie = false;
  // Half a second short of the fifty at which the count-down starts, so the loop below sees its
  // first text.
  f.Seconds(49.5f);
  EXPECT_FALSE(countdown.IsCounting());
  std::vector<std::string> texts;
  // The frame limit ends the loop if the ad never comes, and the text check after it then reports
  // the failure.
  for (int frame = 0; frame < 7 * 60 && !AdShowing(); ++frame) {
    f.Frames(1);
    // A text stays up for many frames, so it is recorded when it differs from the last one kept.
    if (countdown.IsCounting() && (texts.empty() || texts.back() != Text())) texts.push_back(Text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Ads in 5 seconds", "Ad break in 4", "Ad break in 3", "Ad break in 2",
                                             "Ad break in 1", "Ad break in 0"}));
  EXPECT_TRUE(AdShowing());
  EXPECT_EQ(f.services->adScreen().Showing()->placement, "show_in_game");
  EXPECT_FALSE(countdown.IsCounting());
  EXPECT_FLOAT_EQ(f.level().timeShowAd, 0);
  EXPECT_FALSE(countdown.progress->gameObject().activeInHierarchy());
}

TEST_F(InterIngameTest, LeavingTheMatchCancelsARunningCountDown) {
  f.StartMatch(Role::Human);
  f.player().CanDie = false;
  countdown.Show();
  f.Frames(30);
  ASSERT_TRUE(countdown.IsCounting());
  f.game().GameStateController->ChangeState(GameState::END_GAME);
  f.Frames(2);
  EXPECT_FALSE(countdown.IsCounting());
  // Longer than the five-second count, so a count-down that had merely been hidden would have
  // ended in an ad by now.
  f.Seconds(6);
  EXPECT_FALSE(AdShowing());
}

TEST_F(InterIngameTest, NoAdBreakWithinTwentySecondsOfAnEndOfLevelInterstitial) {
  f.StartMatch(Role::Human);
  f.player().CanDie = false;
  f.Seconds(45);  // past the cap from the start
  ASSERT_TRUE(f.game().ShowInterAdsEndGame("end_game_win"));
  f.Seconds(3);  // the interstitial plays
  // One second short of the threshold, so the timer is due long before the cap runs out. The first
  // check falls 13 seconds after the interstitial was requested, inside the twenty, and the second
  // at 23 seconds, outside it.
  f.level().timeShowAd = 49;
  f.Seconds(10);
  EXPECT_FALSE(countdown.IsCounting());  // the cap holds it back though the timer is past 50
  f.Seconds(10);
  EXPECT_TRUE(countdown.IsCounting() || AdShowing());
}

}  // namespace
