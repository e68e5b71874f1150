#pragma once
// Opens and closes the game's screens for the game states. The screens themselves arrive with
// the lobby and HUD work; until then the controller keeps the state of each (open or not), the
// gold the win screen was opened with and the pause button's handlers, which is what the game
// flow and its tests observe.

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

enum class Screen {
  Loading,
  HideButton,
  UpgradePanel,
  CoinDisplay,
  MainLobby,
  ChestKeyPopup,
  RolePopup,
  ShowRole,
  LevelInfo,
  PlayerHUD,
  InGameCanvas,
  PlayerControlCanvas,
  NextBotLens,
  SpeedBoosterFX,
  PauseButton,
  PauseScreen,
  Win,
  Lose,
  Count
};

class UiController : public engine::Component {
 public:
  static UiController* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void Show(Screen screen, bool shown) { shown_[static_cast<size_t>(screen)] = shown; }
  bool IsShown(Screen screen) const { return shown_[static_cast<size_t>(screen)]; }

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

  // The message dialog ("No Video!", "No Internet!"): the last message and when it came, in
  // unscaled seconds.
  void ShowPopupMessage(std::string message);
  const std::string& popupMessage() const { return popupMessage_; }
  float popupMessageTime() const { return popupMessageTime_; }

  // The mouse cursor: confined to the window and hidden during a match.
  bool cursorConfined = false;
  bool cursorVisible = true;

  // The pause button and the pause screen's resume button.
  std::function<void()> onPause;
  std::function<void()> onResume;
  void PressPause();
  void PressResume();

 private:
  static inline engine::Handle<UiController> instance_;
  bool initialised_ = false;
  std::array<bool, static_cast<size_t>(Screen::Count)> shown_{};
  std::string popupMessage_;
  float popupMessageTime_ = -1;
};

}  // namespace hh
