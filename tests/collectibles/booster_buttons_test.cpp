// The five boosters in a real match: the first use of four of them is free and remembered, later
// uses need a watched rewarded video (and a failed one gives nothing), the buttons rest after a
// press, the hints come on their clock, and each effect is what the match sees.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "collectibles/booster_buttons.h"
#include "collectibles/button_cooldown.h"
#include "collectibles/collector.h"
#include "controls/player_controller.h"
#include "core/event_broker.h"
#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/control_button.h"
#include "game/match_fixture.h"
#include "support/crowd.h"
#include "services/ad_manager.h"
#include "services/game_service.h"
#include "ui/ui_controller.h"

namespace {

namespace control = engine::control;
using hh::CollectibleType;

// `platformSettings` is the data dir's platform.json for the run (how the ads behave).
class BoosterTest : public ::testing::Test {
 protected:
  // The settings are written from the boot options callback, so platform.json is in the data
  // directory before the services read it. The stream is a temporary that closes at the end of its
  // statement, which puts the text on disk at once.
  explicit BoosterTest(std::string platformSettings = "{}")
      : f([platformSettings](hh::BootOptions& o) {
          o.contentDir = HH_SOURCE_CONTENT_DIR;
          std::ofstream(o.dataDir / "platform.json") << platformSettings;
        }) {
    // Consent is settled before the ads are initialised and the match begins, so both find the
    // question already answered.
    hh::GameService::Create(f.engine).OnConsentSettled(true);
    engine::Prefs::SetInt("agreeGDPR", 1);
    ads = &hh::AdManager::Create(f.engine);
    ads->Init();
    f.StartMatch(hh::Role::Human);
    f.level().SetGameTime(600);  // the hints take longer than the level's minute
  }

  // Looks the button up anew on each call and dereferences the result unchecked, so a match with
  // its controls must be running and the name must exist.
  hh::BoosterButton& Booster(std::string_view name) { return *hh::PlayerController::Instance()->Booster(name); }
  float Speed() { return f.player().collector->GetResource(CollectibleType::Speed); }
  bool VideoReady() { return f.services->ads().IsRewardedReady(); }
  // Gives up after 600 frames and then returns false, which is why tests wrap the call in
  // ASSERT_TRUE.
  bool WaitForVideo() {
    for (int i = 0; i < 600 && !VideoReady(); ++i) f.Frames(1);
    return VideoReady();
  }
  // Presses the booster's key and lets the frame read it.
  void Press(std::string_view name) {
    // The key is taken from the current control settings, so the tests do not depend on which key
    // a booster is bound to.
    const engine::ControlBinding* binding = engine::Input::controls().settings().Find(name);
    hands.TapKey(binding->key);
    f.Frames(1);
  }
  // A video on the screen plays out and closes.
  void WatchTheVideo() {
    // The ad's length plus two seconds bounds each of the two waits, first for the video to appear
    // and then for it to close. Running into the bound is not reported here; the caller's checks
    // on the reward have to notice it. The last two frames let the reward reach the booster.
    const float limit = f.services->settings().adDurationSeconds + 2;
    for (int i = 0; i < static_cast<int>(limit * 60) && !f.services->adScreen().IsShowing(); ++i) f.Frames(1);
    for (int i = 0; i < static_cast<int>(limit * 60) && f.services->adScreen().IsShowing(); ++i) f.Frames(1);
    f.Frames(2);
  }
  std::string Message() { return hh::UiController::Instance()->popupMessage(); }

  testing_support::MatchFixture f;
  // Built from f.engine, so it must stay declared after f.
  engine::InputInjector hands{f.engine};
  hh::AdManager* ads = nullptr;
};

TEST_F(BoosterTest, TheFirstUseIsFreeAndRememberedLaterUsesPayWithAWatchedVideo) {
  ASSERT_EQ(engine::Prefs::GetInt("BoosterSpeed", 0), 0);
  Press(control::SPEED);
  EXPECT_FLOAT_EQ(Speed(), hh::SpeedButton().BUFF_SPEED);
  EXPECT_EQ(engine::Prefs::GetInt("BoosterSpeed", 0), 1);
  EXPECT_TRUE(Booster(control::SPEED).videoIcon->activeSelf());

  // Takes away the free boost, so that any speed measured later can come only from the video.
  f.player().collector->Reset();
  ASSERT_TRUE(WaitForVideo());
  // Without this pause the next press would fall into the button's rest and be ignored, and no
  // video would start.
  f.Seconds(2.5f);  // the button's rest
  Press(control::SPEED);
  EXPECT_FLOAT_EQ(Speed(), 0) << "nothing before the video has played";
  WatchTheVideo();
  EXPECT_FLOAT_EQ(Speed(), hh::SpeedButton().BUFF_SPEED);
}

// The same match, booted with platform settings under which no ad can be had.
class BoosterWithoutAdsTest : public BoosterTest {
 protected:
  BoosterWithoutAdsTest() : BoosterTest(R"({"adsAvailable": false})") {}
};

TEST_F(BoosterWithoutAdsTest, AFailedVideoSaysWhyAndGivesNothing) {
  // Marks the free use as spent, so that the press goes straight to the video.
  engine::Prefs::SetInt("BoosterSpeed", 1);
  Press(control::SPEED);
  EXPECT_EQ(Message(), "No Video!");
  EXPECT_FLOAT_EQ(Speed(), 0);

  // With the network gone the same press fails for another reason, and the message has to name
  // that one.
  f.services->settings().network = false;
  f.Seconds(2.5f);  // the button's rest
  Press(control::SPEED);
  EXPECT_EQ(Message(), "No Internet!");
  EXPECT_FLOAT_EQ(Speed(), 0);
}

TEST_F(BoosterTest, InvisibilityIsNeverFree) {
  Press(control::INVISIBLE);
  // Unlike the first press of the speed booster, this one gives nothing: there is no free use to
  // spend.
  EXPECT_FLOAT_EQ(f.player().collector->GetResource(CollectibleType::Invisible), 0);
  ASSERT_TRUE(WaitForVideo());
  f.Seconds(2.5f);
  Press(control::INVISIBLE);
  WatchTheVideo();
  EXPECT_GT(f.player().collector->GetResource(CollectibleType::Invisible), 0);
  // The effect is more than a resource on the collector: while it lasts the player cannot be
  // killed.
  EXPECT_FALSE(f.player().CanDie);
  EXPECT_FALSE(Booster(control::INVISIBLE).gameObject().activeSelf()) << "used up for the level";
}

TEST_F(BoosterTest, AButtonRestsAfterAPressWhateverPressesIt) {
  Press(control::FREEZE);
  f.Frames(1);  // it rests from the frame after the press
  const auto* touch = Booster(control::FREEZE).gameObject().GetComponent<engine::ui::ControlButton>();
  EXPECT_FALSE(touch->enabled());
  // A video must be ready for the next check to mean anything; otherwise the ad screen would stay
  // away for lack of an ad and not because of the rest.
  ASSERT_TRUE(WaitForVideo());
  Press(control::FREEZE);  // during the rest: no video is asked for
  EXPECT_FALSE(f.services->adScreen().IsShowing());
  f.Seconds(2.1f);
  EXPECT_TRUE(touch->enabled());
}

TEST_F(BoosterTest, TwoSpeedBoostsWithinThirtySecondsRefreshRatherThanStack) {
  engine::Prefs::SetInt("BoosterSpeed", 0);
  hh::SpeedButton& speed = dynamic_cast<hh::SpeedButton&>(Booster(control::SPEED));
  // Calls the effect directly, passing by the key, the rest and the payment.
  speed.Apply();
  f.Seconds(10);
  // Adds the same boost by hand ten seconds into the first one. The value must stay at a single
  // BUFF_SPEED, so equal boosts do not add up.
  f.player().collector->AddResource({CollectibleType::Speed, speed.BUFF_SPEED, hh::SpeedButton::EFFECT_SECONDS, 1});
  EXPECT_FLOAT_EQ(Speed(), speed.BUFF_SPEED);
  // This is 35 seconds after the first boost, which would have ended at 30, but only 25 after the
  // second, which lasts until 40.
  f.Seconds(25);
  EXPECT_FLOAT_EQ(Speed(), speed.BUFF_SPEED) << "the second boost's thirty seconds run from its own press";
}

TEST_F(BoosterTest, FreezeStopsTheLivingEnemiesForTwentySecondsAndLeavesTheDeadAlone) {
  std::vector<hh::Character*> enemies = f.Others(false);
  // At least one enemy is needed, because front() is called on the list below.
  ASSERT_GE(enemies.size(), 1u);
  int shown = 0;
  hh::EventBroker::Instance()->OnShowEnemy.AddListener([&shown] { ++shown; });
  Press(control::FREEZE);
  EXPECT_EQ(shown, 1);
  for (hh::Character* enemy : enemies) EXPECT_TRUE(enemy->IsFreeze);
  hh::Character* killed = enemies.front();
  killed->CanDie = true;
  killed->Die(nullptr);
  killed->IsFreeze = true;  // as it was when it died
  // Just past the twenty seconds, so the freeze has run out for those still alive.
  f.Seconds(20.2f);
  EXPECT_TRUE(killed->IsFreeze) << "a frozen enemy killed meanwhile is not unfrozen";
  // Starts at 1 because enemy 0 is the one that was killed.
  for (size_t i = 1; i < enemies.size(); ++i) EXPECT_FALSE(enemies[i]->IsFreeze);
}

TEST_F(BoosterTest, TheVisionHintFirstShowsAMinuteAfterTheControlsComeUpThenEveryFortyFiveSeconds) {
  hh::BoosterButton& vision = Booster(control::VISION);
  ASSERT_TRUE(vision.showSuggestion);
  auto play = [&](float seconds) {  // nobody dies: the match must outlast the hints
    // Adding a half rounds to the nearest frame. 59.9 seconds are 3594 frames, and a float product
    // slightly below that would otherwise be cut to 3593.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      testing_support::KeepUndying(f.level());
      f.Frames(1);
    }
  };
  // Starts the hint's clock afresh, so the time the match has already run does not count.
  vision.ResetHint();
  // 59.9 and then 0.2 more seconds enclose the one-minute mark. The second pair, 44.9 and 0.2,
  // does the same for the repeat.
  play(59.9f);
  EXPECT_FALSE(vision.suggestHand->activeSelf());
  play(0.2f);
  EXPECT_TRUE(vision.suggestHand->activeSelf());
  // Hidden by hand, so that the second showing can be told from the first.
  vision.suggestHand->SetActive(false);
  play(44.9f);
  EXPECT_FALSE(vision.suggestHand->activeSelf());
  play(0.2f);
  EXPECT_TRUE(vision.suggestHand->activeSelf());
}

TEST_F(BoosterTest, VisionShowsTheEnemiesUntilTheLevelEnds) {
  int shown = 0, hidden = 0;
  hh::EventBroker::Instance()->OnShowEnemy.AddListener([&shown] { ++shown; });
  hh::EventBroker::Instance()->OnHideEnemy.AddListener([&hidden] { ++hidden; });
  hh::BoosterButton& vision = Booster(control::VISION);
  Press(control::VISION);
  EXPECT_EQ(shown, 1);
  // One use spends the booster for this level: the button goes, its hint stops, and the stored
  // flag remembers that the hint has done its work.
  EXPECT_FALSE(vision.gameObject().activeSelf());
  EXPECT_FALSE(vision.showSuggestion);
  EXPECT_EQ(engine::Prefs::GetInt("VisionSuggestion", 0), 1);
  // Wiping out the other side ends the match, which is what hides the enemies again; the vision
  // has no timer in this test.
  f.KillSide(false, &f.player());
  ASSERT_TRUE(f.RunUntil(hh::GameState::END_GAME, 5));
  EXPECT_EQ(hidden, 1);
}

TEST_F(BoosterTest, AfterOneMagazineBoostEveryLaterMatchNeedsAVideo) {
  hh::BoosterButton& magazine = Booster(control::BUFF_MAGAZINE);
  int upgrades = 0;
  hh::EventBroker::Instance()->OnUpgradeMagazine.AddListener([&upgrades] { ++upgrades; });
  // Applied directly, so the press and the payment play no part; applying the effect is itself
  // what uses up the free boost.
  magazine.Apply();
  EXPECT_EQ(upgrades, 1);
  EXPECT_FALSE(magazine.gameObject().activeSelf());
  magazine.Init();  // as a new match's controls read the player's data
  // Init reads the stored data again, so the spent free use must have been saved and not merely
  // kept in the button.
  EXPECT_FALSE(magazine.IsFreeUseLeft());
  EXPECT_TRUE(magazine.videoIcon->activeSelf());
}

}  // namespace
