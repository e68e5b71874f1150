#pragma once
// Opens and closes the game's screens for the game states: the controller makes every screen
// when the main scene starts and offers small opening operations; which screen is visible
// when is decided by the game states, which call in here. Screens are named by Screen; each
// name stands for one screen (or, for the control canvas, a flag its owner reads).
//
// It also owns the keyboard's and pad's focus navigator (Esc in a match opens the pause
// screen) and the lobby's economy.

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "progression/reward_popups.h"

namespace hh {

class FocusNavigator;
class FXBoosterSpeed;
class NextBotLens;
class PauseButton;
class PlayerHUD;
class PopupChooseRole;
class RadarController;
class StoreFrame;
class UILevelInfo;
class UIPauseGame;
class UISetting;
class UITracker;
class UiLose;
class UiMainLobby;
class UiShowRole;
class UiTop;
class UiWin;
class UICanvas;
class UIUpgradePanel;
class UITutorials;

enum class Screen {
  Loading,
  HideButton,  // the lobby's play button
  UpgradePanel,
  CoinDisplay,
  MainLobby,
  ChestKeyPopup,
  RolePopup,
  ShowRole,
  LevelInfo,
  PlayerHUD,
  InGameCanvas,  // the match's radar, compass and edge arrows
  PlayerControlCanvas,
  NextBotLens,
  SpeedBoosterFX,
  PauseButton,
  PauseScreen,
  Win,
  Lose,
  Settings,
  Controls,
  ShopCharacter,
  ShopEvent,
  LuckyWheel,
  RewardPopup,
  ShowRewards,
  MoreGames,
  Leaderboard,
  NoInternet,
  Count
};

class UiController : public engine::Component {
 public:
  static UiController* Instance() { return instance_.Get(); }

  // The screens (in the order the game's table lists them).
  engine::Handle<hh::UiMainLobby> UiMainLobby;
  engine::Handle<hh::UiLose> UiLose;
  engine::Handle<hh::UiWin> UiWin;
  engine::Handle<hh::UiShowRole> UiShowRole;
  engine::Handle<hh::UiTop> UiTop;
  engine::Handle<hh::UILevelInfo> LevelInfoDisplay;
  engine::Handle<hh::PopupChooseRole> PopupChooseRole;
  engine::Handle<hh::UIUpgradePanel> UIUpgrade;
  engine::Handle<hh::PauseButton> PauseButton;
  engine::Handle<hh::UIPauseGame> UIPauseGame;
  engine::Handle<hh::PlayerHUD> PlayerHUD;
  engine::Handle<hh::RadarController> Radar;
  engine::Handle<hh::UITracker> Trackers;
  engine::Handle<hh::UITutorials> Tutorials;
  engine::Handle<hh::NextBotLens> NextBotLens;
  engine::Handle<hh::FXBoosterSpeed> FXBoosterSpeed;
  engine::Handle<hh::UISetting> Settings;
  engine::Handle<FocusNavigator> navigator;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  void Show(Screen screen, bool shown);
  bool IsShown(Screen screen) const;
  // The screen behind a name; null for the flags (the control canvas) and before the screens exist.
  UICanvas* ScreenOf(Screen screen) const;

  void OpenLoading(bool open) { Show(Screen::Loading, open); }
  bool IsLoadingOpen() const { return IsShown(Screen::Loading); }
  void ShowInGameCanvas(bool show) { Show(Screen::InGameCanvas, show); }
  bool IsInGameCanvasShown() const { return IsShown(Screen::InGameCanvas); }
  void HideLevelInfoDisplay() { Show(Screen::LevelInfo, false); }
  bool IsLevelInfoShown() const { return IsShown(Screen::LevelInfo); }

  // The result screens; the win screen pays out `gold`.
  void OpenUiWin(int gold);
  void OpenUiLose() { Show(Screen::Lose, true); }
  int winGold = 0;

  void OpenShopCharacter() { Show(Screen::ShopCharacter, true); }
  void OpenUiShowRole() { Show(Screen::ShowRole, true); }
  void OpenPopupReward(const RewardEndGame& reward, TypeDialogReward type);
  void OpenPopupChestKey() { Show(Screen::ChestKeyPopup, true); }
  void OpenLuckyWheel() { Show(Screen::LuckyWheel, true); }
  void OpenShopEvent() { Show(Screen::ShopEvent, true); }
  void ActivePopupNotiNoInternet(bool isActive);
  void ShowPlayerHUD();
  void ShowNextBotLens();
  void HideNextBotLens() { Show(Screen::NextBotLens, false); }
  void AttackLenFX();
  void SplashBloodFX();
  void ShowFXBoosterSpeed() { Show(Screen::SpeedBoosterFX, true); }
  void HideFXBoosterSpeed() { Show(Screen::SpeedBoosterFX, false); }

  // The message dialog ("No Video!", "No Internet!"); the last message and when it came, in
  // unscaled seconds.
  void ShowPopupMessage(std::string message);
  const std::string& popupMessage() const { return popupMessage_; }
  float popupMessageTime() const { return popupMessageTime_; }

  // The mouse cursor: confined to the window and hidden during a match (the game states set
  // these; the mouse is captured while both hold and nothing else wants it).
  bool cursorConfined = false;
  bool cursorVisible = true;

  // The pause button and the pause screen's resume button (wired by the match).
  std::function<void()> onPause;
  std::function<void()> onResume;
  void PressPause();
  void PressResume();

 private:
  void BuildScreens();
  StoreFrame* FrameOf(Screen screen) const;

  static inline engine::Handle<UiController> instance_;
  bool initialised_ = false;
  bool built_ = false;
  std::array<bool, static_cast<size_t>(Screen::Count)> shown_{};
  std::string popupMessage_;
  float popupMessageTime_ = -1;
};

}  // namespace hh
