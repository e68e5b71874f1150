// The lobby's screens: the lobby's layout by level and its refusal to play a broken level, the
// top bar's gold and keys, the gift box's choice and its video answers, the settings' switches
// and the desktop's settings, the controls page, and the pause screen's ways out.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "presentation/sound_settings.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "ui/framework/dialogs.h"
#include "ui/lobby/ui_main_lobby.h"
#include "ui/lobby/ui_setting.h"
#include "ui/lobby/ui_top.h"
#include "ui/match/ui_pause_game.h"
#include "ui/screens_fixture.h"
#include "ui/ui_controller.h"

namespace {

using hh::UiController;

// Drives the lobby's screens in a booted game and reads back what their widgets show. The struct
// joins the gtest base to ScreensFixture, so each test starts from a newly booted game, and the
// accessors reach the screens through the UiController singleton. Most tests run to the lobby,
// change something a screen reads (the display level, a set-up error, the profile, a setting),
// then let frames pass where the screen follows by itself. The gift's choice and the controls page
// come from static functions and are called directly. Input settings, preferences and the quit
// request sit behind static accessors, so two tests put back what they changed there.
struct LobbyTest : ::testing::Test, screens_test::ScreensFixture {
  UiController& ui() { return *UiController::Instance(); }
  hh::UiMainLobby& lobby() { return *ui().UiMainLobby; }
  // A handle can be empty, so it is tested before it is followed; a button that is missing counts
  // as not active.
  bool Active(const engine::Handle<engine::ui::Button>& b) { return b && b->gameObject().activeSelf(); }
};

TEST_F(LobbyTest, TheFirstLevelsHaveALargePlayButtonAndSpinAndGiftComeFromLevelTwo) {
  ASSERT_TRUE(RunUntilLobby());
  struct Case {
    int level;
    bool extras;
    float playHeight;
  };
  // The two layout changes fall on different levels, which is why three cases are needed: the spin
  // and gift buttons appear at level 2 while the play label is still 243.6 high, and the label
  // shrinks to 174 only at level 3.
  for (const Case& c : {Case{1, false, 243.59999f}, Case{2, true, 243.59999f}, Case{3, true, 174}}) {
    SetDisplayLevel(c.level);
    // SetDisplayLevel only writes a field, so the screen is hidden and shown again to lay itself
    // out for the new level.
    lobby().Show(false);
    lobby().Show(true);
    EXPECT_EQ(Active(lobby().btnLuckySpin), c.extras) << c.level;
    EXPECT_EQ(Active(lobby().btnGift), c.extras) << c.level;
    EXPECT_FLOAT_EQ(lobby().txtBtnPlay->sizeDelta.y, c.playHeight) << c.level;
    EXPECT_EQ(lobby().txtCurrentLevel->text, "Level " + std::to_string(c.level));
  }
}

TEST_F(LobbyTest, ALevelThatCannotBePlayedSaysWhyAndPlayWaits) {
  ASSERT_TRUE(RunUntilLobby());
  lobby().Show(true);
  level().setUpError = "Level1.json: too few spawn positions";
  // The error is written straight into the level with no event, so the open lobby has to pick it
  // up in its own frame update.
  Frames(1);
  EXPECT_EQ(lobby().txtProblem->text, level().setUpError);
  EXPECT_FALSE(lobby().BtnPlay()->interactable());
  // Clearing the text must be enough to give the button back; the lobby is not reopened in
  // between.
  level().setUpError.clear();
  Frames(1);
  EXPECT_TRUE(lobby().BtnPlay()->interactable());
  lobby().BtnPlay()->Press();
  // No frame runs after the press, so the state change and the closing of the lobby both have to
  // happen inside the click itself.
  EXPECT_NE(state(), hh::GameState::LOBBY);
  EXPECT_FALSE(lobby().IsShow());
}

TEST_F(LobbyTest, TheTopBarCountsTheGoldUpAndShowsAtMostThreeKeys) {
  ASSERT_TRUE(RunUntilLobby());
  hh::UiTop& top = *ui().UiTop;
  top.Show(true);
  Frames(2);
  const int before = game().GetProfile().GetGold();
  game().GetProfile().AddGold(300, "test");
  // Three frames are 0.05 seconds at the fixture's 60 frames a second: long enough for the count
  // to have moved, too short for it to have arrived.
  Frames(3);
  EXPECT_GT(top.shownGold(), before);
  EXPECT_LT(top.shownGold(), before + 300);  // still counting
  Seconds(hh::UiTop::COUNT_SECONDS + 0.1f);
  EXPECT_EQ(top.shownGold(), before + 300);
  EXPECT_EQ(top.txtGold->text, std::to_string(before + 300));

  // Five keys go in and the slots are read at once without a frame, so the bar has to refresh as a
  // key is added and must cope with more keys than it can show.
  for (int i = 0; i < 5; ++i) game().GetProfile().AddKey(1, "test");  // one a pickup
  int full = 0;
  for (const auto& slot : top.listImgKeys) full += slot->sprite == "KeyFull" ? 1 : 0;
  EXPECT_EQ(full, 3);
}

TEST_F(LobbyTest, TheFirstGiftIsALockedSkinTheWheelDoesNotGiveLaterOnesOnlyOnAHighRoll) {
  ASSERT_TRUE(RunUntilLobby());
  // ChooseGift takes its tables, player data and roll as arguments, so the test hands it a tiny
  // shop of its own and no random number is involved.
  hh::PlayerDataManager& data = *hh::PlayerDataManager::Instance();
  hh::EconomyTables tables;
  hh::DataShop spinSkin, coinSkin, ownedSkin, hat;
  spinSkin.idSkin = 1, spinSkin.typeUnlock = static_cast<int>(hh::TypeUnlockSkin::SPIN);
  coinSkin.idSkin = 2, coinSkin.typeUnlock = static_cast<int>(hh::TypeUnlockSkin::COIN);
  ownedSkin.idSkin = 3, ownedSkin.typeUnlock = static_cast<int>(hh::TypeUnlockSkin::COIN);
  hat.idSkin = 7, hat.typeUnlock = static_cast<int>(hh::TypeUnlockSkin::VIDEO);
  tables.shop.listDataShopSkins = {spinSkin, coinSkin, ownedSkin};
  tables.shop.listDataShopHats = {hat};
  // Of the three skins this leaves only id 2 to give: 1 belongs to the wheel and 3 is now owned.
  data.SetUnlockSkin(hh::TypeEquipment::SKIN, 3);
  auto gift = [&](bool first, int roll) { return hh::UiMainLobby::ChooseGift(tables, data, first, roll, 0.5f); };

  // The result can be empty, so it is asserted before its type and id are read.
  ASSERT_TRUE(gift(true, 0));
  EXPECT_EQ(gift(true, 0)->type, hh::TypeEquipment::SKIN);
  EXPECT_EQ(gift(true, 0)->id, 2);  // not the wheel's skin, not the one owned
  EXPECT_FALSE(gift(false, 79));    // four times in five: gold instead
  // The roll's threshold lies between 79 and 80, so a roll of 0 to 99 would give a skin or hat for
  // 20 values out of 100.
  ASSERT_TRUE(gift(false, 80));
  data.SetUnlockSkin(hh::TypeEquipment::SKIN, 2);
  ASSERT_TRUE(gift(true, 0));
  EXPECT_EQ(gift(true, 0)->type, hh::TypeEquipment::HAT);  // no skin left: a hat
  data.SetUnlockSkin(hh::TypeEquipment::HAT, 7);
  // With the hat unlocked too, nothing is left to give, and even the first gift comes back empty;
  // a caller has to handle that.
  EXPECT_FALSE(gift(true, 0));
}

TEST_F(LobbyTest, AGiftWithNoVideoSaysSoOnceAfterTwoSecondsAndAStandInInterstitialSaysNothing) {
  ASSERT_TRUE(RunUntilLobby());
  SetDisplayLevel(2);
  lobby().Show(true);
  services->settings().adsAvailable = false;
  Seconds(3);
  lobby().OnClickBtnGift();
  EXPECT_TRUE(hh::WaitingOverlay::Instance()->IsShow());
  // One second after the click only the waiting overlay may be up; the 1.5 seconds below bring the
  // total to 2.5, past the two-second wait.
  Seconds(1);
  EXPECT_EQ(DialogText(), "");
  Seconds(1.5f);
  EXPECT_EQ(DialogText(), "No Video!");
  EXPECT_FALSE(hh::WaitingOverlay::Instance()->IsShow());
  // DialogText returns an empty text for a hidden dialog, so closing it here keeps the old message
  // from being read as a new one below.
  hh::Dialog::Instance()->Show(false);

  services->settings().adsAvailable = true;
  services->settings().rewardedAvailable = false;  // an interstitial stands in for the video
  // An advert takes half a second to fill in this fixture, so three seconds leave ample time for
  // an interstitial to be ready.
  Seconds(3);
  lobby().OnClickBtnGift();
  // This is the same 2.5 seconds after the click that brought up the dialog above, so silence here
  // is due to the interstitial and not to looking too early.
  Seconds(2.5f);
  EXPECT_EQ(DialogText(), "");
  EXPECT_FALSE(hh::WaitingOverlay::Instance()->IsShow());
}

TEST_F(LobbyTest, TheSettingsSwitchTheStoredValuesAndTheDesktopsWindow) {
  ASSERT_TRUE(RunUntilLobby());
  hh::UISetting& settings = *ui().Settings;
  settings.Open();
  hh::PlayerDataManager& data = *hh::PlayerDataManager::Instance();
  // The starting value is read and not assumed, so the checks hold whichever way the switch stands
  // at first.
  const bool music = data.GetMusicSetting();
  settings.btnMusic->Press();
  EXPECT_EQ(data.GetMusicSetting(), !music);
  EXPECT_EQ(settings.txtMusic->text, music ? "Music Off" : "Music On");
  EXPECT_EQ(settings.bgMusic->activeSelf(), !music);
  settings.btnVibrate->Press();
  EXPECT_EQ(settings.txtVibrate->text, data.GetVibrateSetting() ? "Vibration On" : "Vibration Off");

  const float sensitivity = engine::Input::controls().settings().mouseSensitivity();
  // A step multiplies the sensitivity by a factor instead of adding to it, so repeated steps down
  // would shrink it towards zero without the lower limit tested next.
  settings.StepMouseSensitivity(1);
  EXPECT_NEAR(engine::Input::controls().settings().mouseSensitivity(), sensitivity * hh::UISetting::SENSITIVITY_STEP, 1e-5f);
  for (int i = 0; i < 40; ++i) settings.StepMouseSensitivity(-1);
  EXPECT_FLOAT_EQ(engine::Input::controls().settings().mouseSensitivity(), hh::UISetting::MIN_SENSITIVITY);

  // The first argument picks the music row and the second the direction; the row's text and the
  // stored volume have to agree, 90% against 0.9.
  settings.StepVolume(1, -1);
  EXPECT_EQ(settings.ValueText("MusicVolume"), "90%");
  EXPECT_NEAR(hh::SoundSettings::MusicVolume(), 0.9f, 1e-4f);

  // Only the difference matters, since the stored counter may already have a value; one change of
  // size must raise it by exactly one.
  const int revision = engine::Prefs::GetInt(hh::DesktopDisplayKeys::REVISION);
  settings.StepWindowSize(1);
  EXPECT_EQ(engine::Prefs::GetInt(hh::DesktopDisplayKeys::WIDTH), 1600);
  EXPECT_EQ(engine::Prefs::GetInt(hh::DesktopDisplayKeys::REVISION), revision + 1);
  settings.ToggleFullscreen();
  EXPECT_EQ(settings.ValueText("Fullscreen"), "On");
  settings.ToggleInvertY();
  EXPECT_TRUE(engine::Input::controls().settings().invertY());

  // Closing over the lobby leaves the game as it was; over the pause screen it stays paused.
  settings.Close();
  EXPECT_FALSE(settings.IsShow());
}

TEST_F(LobbyTest, TheControlsPageListsEveryControlForTheKeysAndThePad) {
  const std::vector<hh::UIControlsPage::Line> lines = hh::UIControlsPage::Lines();
  auto find = [&](const std::string& action) {
    return std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.action == action; });
  };
  // The assertion comes first because find returns the end iterator for an unknown action, and
  // that must not be followed.
  ASSERT_NE(find("Jump"), lines.end());
  EXPECT_EQ(find("Jump")->keyboard, "Space");
  EXPECT_EQ(find("Jump")->gamepad, "A");
  ASSERT_NE(find("Attack / fire"), lines.end());
  EXPECT_NE(find("Attack / fire")->keyboard.find("left mouse"), std::string::npos);
  EXPECT_EQ(find("Attack / fire")->gamepad, "RT");
  EXPECT_EQ(find("Pause")->keyboard, "Escape");
  EXPECT_EQ(find("Pause")->gamepad, "Start");
  engine::Input::controls().settings().SetKeyBinding(engine::control::JUMP, engine::Key::J);
  // Lines builds a new list at each call, so the rebinding shows in a fresh one while the copy
  // taken above still says Space. The position found in the old copy is good for the new list
  // because rebinding does not reorder the rows.
  EXPECT_EQ(hh::UIControlsPage::Lines()[static_cast<size_t>(find("Jump") - lines.begin())].keyboard, "J");
  // The binding lives in settings reached through a static accessor, so it is reset here to keep J
  // from staying bound to the jump.
  engine::Input::controls().settings().ResetToDefaults();
}

TEST_F(LobbyTest, ThePauseScreensHomeLeavesTheMatchAndQuitAsksTheWindowToEnd) {
  StartMatch(hh::Role::Human);
  ui().PressPause();
  hh::UIPauseGame& pause = *ui().UIPauseGame;
  ASSERT_TRUE(pause.IsShow());
  // The settings opened over the pause screen must not set time running again when they close.
  ui().Settings->Open();
  ui().Settings->Close();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);  // still paused behind the pause screen
  // The request is a static flag: it is cleared first so that only this press can raise it, and
  // cleared again afterwards so that it does not outlive the test.
  hh::UIPauseGame::ClearQuitRequest();
  pause.QuitBtn->Press();
  EXPECT_TRUE(hh::UIPauseGame::QuitRequested());
  hh::UIPauseGame::ClearQuitRequest();
  pause.HomeBtn->Press();
  EXPECT_FALSE(pause.IsShow());
  EXPECT_TRUE(game().IsLevelLoading);
  // Leaving the match has to restore the time scale, or the pause would carry over into the level
  // being loaded.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
