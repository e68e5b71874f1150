/*
 * Makes the run's screens once and opens or closes them by name. Awake publishes the instance and
 * builds everything, and Start then shows the tutorial overlay. Show and IsShown find their target
 * through ScreenOf, which passes names it does not know to FrameOf for the store frames. The
 * shown_ array remembers the last request for each name, which is the answer for names that have
 * no screen behind them. Pause and resume presses are only passed on to the callbacks set from
 * outside.
 */
#include "ui/ui_controller.h"

#include "controls/radar/radar_controller.h"
#include "controls/radar/tracker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "progression/economy.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/focus_navigator.h"
#include "ui/framework/ui_canvas.h"
#include "ui/framework/ui_layers.h"
#include "ui/lobby/economy_host.h"
#include "ui/lobby/service_screens.h"
#include "ui/lobby/store_frames.h"
#include "ui/lobby/ui_main_lobby.h"
#include "ui/lobby/ui_setting.h"
#include "ui/lobby/ui_top.h"
#include "ui/lobby/ui_upgrade_panel.h"
#include "ui/match/lens_effects.h"
#include "ui/match/player_hud.h"
#include "ui/match/ui_level_info.h"
#include "ui/match/ui_lose.h"
#include "ui/match/ui_pause_game.h"
#include "ui/match/ui_show_role.h"
#include "ui/match/ui_win.h"
#include "ui/role/popup_choose_role.h"
#include "ui/tutorials/target_tuts.h"
#include "ui/tutorials/ui_tutorials.h"

namespace hh {

namespace {

// Registers the component under its name during static initialisation. The JSON is ignored, so
// nothing in the data configures the controller.
engine::ComponentReaderRegistration reader("UiController", [](engine::GameObject& object, const engine::Json&,
                                                              engine::LoadContext&) {
  object.AddComponent<UiController>();
});

// A screen over the match at a fixed place in the drawing order (never brought forward).
template <class T>
T& Overlay(engine::Engine& engine, const char* name, int sortingOrder) {
  T& screen = CreateScreen<T>(engine, name, sortingOrder);
  screen.isAutoSetSortingLayer = false;
  return screen;
}

// Unlike Overlay, this leaves isAutoSetSortingLayer as CreateScreen set it and gives every popup
// the same starting order.
template <class T>
T& Popup(engine::Engine& engine, const char* name) {
  return CreateScreen<T>(engine, name, ui_layers::SCREENS_FIRST);
}

// Counts a missing game manager or controller as the lobby, so Back pressed that early does not
// ask for a pause.
GameState CurrentState() {
  const GameManager* game = GameManager::Instance();
  return game && game->GameStateController ? game->GameStateController->CurrentGameState() : GameState::LOBBY;
}

}  // namespace

void UiController::Awake() {
  // Set before the screens are built, so code that runs during the build can already reach the
  // controller through Instance().
  instance_ = this;
  BuildScreens();
}

void UiController::OnDestroy() {
  // If another controller has taken over the instance since, its handle must survive the end of
  // this one.
  if (instance_.Get() == this) instance_.Reset();
}

// Every screen of the run, made once; they are kept across level loads and start hidden.
void UiController::BuildScreens() {
  if (built_) return;
  // Set before the work starts, so a nested call during the build returns at once instead of
  // making the screens twice.
  built_ = true;
  engine::Engine& engine = gameObject().engine();
  gameObject().AddComponent<EconomyHost>();
  navigator = &FocusNavigator::Create(engine);
  // The callbacks below are kept past this function, so they hold a handle and check it when
  // called, not a raw `this`.
  engine::Handle<UiController> self(this);
  // With no screen to close, Back pauses a running match; in any other state it does nothing.
  navigator->onBackWithoutScreen = [self] {
    if (UiController* ui = self.Get(); ui && CurrentState() == GameState::IN_GAME) ui->PressPause();
  };
  Dialog::Create(engine);
  WaitingOverlay::Create(engine);
  ServiceScreens::Create(engine);

  // Many members share their class's name, and inside this class the member hides the type, so the
  // template argument needs the hh:: prefix.
  UiMainLobby = &Popup<hh::UiMainLobby>(engine, "UiMainLobby");
  UiTop = &Popup<hh::UiTop>(engine, "UiTop");
  UIUpgrade = &Popup<hh::UIUpgradePanel>(engine, "UIUpgrade");
  Settings = &Popup<hh::UISetting>(engine, "UISetting");
  // No member keeps this page; ScreenOf finds it through UIControlsPage::Instance().
  Popup<UIControlsPage>(engine, "UIControlsPage");
  StoreFrames::Create(engine);
  PopupChooseRole = &Popup<hh::PopupChooseRole>(engine, "PopupChooseRole");
  UiShowRole = &Popup<hh::UiShowRole>(engine, "UiShowRole");
  UiWin = &Popup<hh::UiWin>(engine, "UiWin");
  UiLose = &Popup<hh::UiLose>(engine, "UiLose");
  UIPauseGame = &Popup<hh::UIPauseGame>(engine, "UIPauseGame");
  UIPauseGame->onResume = [self] {
    if (UiController* ui = self.Get()) ui->PressResume();
  };

  // Which overlay covers which is set by these numbers, not by the order of the calls: the speed
  // effect lies one above the lens, and the hints one above the edge arrows' canvas.
  NextBotLens = &Overlay<hh::NextBotLens>(engine, "NextBotLens", ui_layers::LENS);
  FXBoosterSpeed = &Overlay<hh::FXBoosterSpeed>(engine, "FXBoosterSpeed", ui_layers::LENS + 1);
  Tutorials = &Overlay<UITutorials>(engine, "UITutorials", ui_layers::WORLD_MARKERS + 1);
  // The enemy markers' component sits on the tutorial screen's object and so shares its lifetime.
  Tutorials->gameObject().AddComponent<TargetTuts>();
  LevelInfoDisplay = &Overlay<UILevelInfo>(engine, "UILevelInfo", ui_layers::LEVEL_INFO);
  PlayerHUD = &Overlay<hh::PlayerHUD>(engine, "PlayerHUD", ui_layers::HUD);
  Radar = &Overlay<RadarController>(engine, "Radar", RadarController::SORTING_ORDER);
  PauseButton = &Overlay<hh::PauseButton>(engine, "PauseButton", ui_layers::HUD_BUTTONS);
  PauseButton->onPause = [self] {
    if (UiController* ui = self.Get()) ui->PressPause();
  };
  // The arrows get a bare root instead of a screen class, and ScreenOf has no name for them, so
  // Show cannot switch them.
  engine::GameObject& trackers = CreateScreenRoot(engine, "UITracker", ui_layers::WORLD_MARKERS);
  Trackers = &trackers.AddComponent<UITracker>();
  trackers.GetComponent<engine::ui::Canvas>()->SetEnabled(false);  // on while an arrow shows
}

// Every frame of the run: the hints and edge arrows watch the game states themselves.
void UiController::Start() {
  if (UITutorials* tutorials = Tutorials.Get()) tutorials->Show(true);
}

void UiController::Init() { initialised_ = true; }

// Null means that the name is no store frame. A null from here is also what ScreenOf returns for
// the pure flags.
StoreFrame* UiController::FrameOf(Screen screen) const {
  switch (screen) {
    case Screen::ChestKeyPopup: return StoreFrames::Get(StoreScreen::ChestKey);
    case Screen::ShopCharacter: return StoreFrames::Get(StoreScreen::ShopCharacter);
    case Screen::ShopEvent: return StoreFrames::Get(StoreScreen::ShopEvent);
    case Screen::LuckyWheel: return StoreFrames::Get(StoreScreen::LuckyWheel);
    case Screen::RewardPopup: return StoreFrames::Get(StoreScreen::RewardPopup);
    case Screen::ShowRewards: return StoreFrames::Get(StoreScreen::ShowRewards);
    case Screen::MoreGames: return StoreFrames::Get(StoreScreen::MoreGames);
    case Screen::Leaderboard: return StoreFrames::Get(StoreScreen::Leaderboard);
    default: return nullptr;
  }
}

// A new Screen value needs a case here or in FrameOf; without one, Show merely records the request
// and nothing opens.
UICanvas* UiController::ScreenOf(Screen screen) const {
  // The services are null until BuildScreens has created them, and their two screens then count as
  // missing.
  const ServiceScreens* services = ServiceScreens::Instance();
  switch (screen) {
    case Screen::Loading: return services ? services->loading.Get() : nullptr;
    case Screen::NoInternet: return services ? services->noInternetScreen.Get() : nullptr;
    case Screen::UpgradePanel: return UIUpgrade.Get();
    case Screen::CoinDisplay: return UiTop.Get();
    case Screen::MainLobby: return UiMainLobby.Get();
    case Screen::RolePopup: return PopupChooseRole.Get();
    case Screen::ShowRole: return UiShowRole.Get();
    case Screen::LevelInfo: return LevelInfoDisplay.Get();
    case Screen::PlayerHUD: return PlayerHUD.Get();
    case Screen::InGameCanvas: return Radar.Get();
    case Screen::NextBotLens: return NextBotLens.Get();
    case Screen::SpeedBoosterFX: return FXBoosterSpeed.Get();
    case Screen::PauseButton: return PauseButton.Get();
    case Screen::PauseScreen: return UIPauseGame.Get();
    case Screen::Win: return UiWin.Get();
    case Screen::Lose: return UiLose.Get();
    case Screen::Settings: return Settings.Get();
    case Screen::Controls: return UIControlsPage::Instance();
    default: return FrameOf(screen);
  }
}

void UiController::Show(Screen screen, bool shown) {
  // Recorded before the lookup, so a request for a name without a screen can still be read back:
  // Show(PlayerControlCanvas, true) opens nothing, yet IsShown then returns true. Screen::Count is
  // one past the end of the array and must not be passed.
  shown_[static_cast<size_t>(screen)] = shown;
  // Despite the name, `shown` = true makes the play button visible and false hides it.
  if (screen == Screen::HideButton) {
    const hh::UiMainLobby* lobby = UiMainLobby.Get();
    if (engine::ui::Button* play = lobby ? lobby->BtnPlay() : nullptr) play->gameObject().SetActive(shown);
    return;
  }
  UICanvas* target = ScreenOf(screen);
  if (!target) return;
  // These resets run only when a hidden screen opens, so a repeated Show(true) does not restart a
  // HUD in use. They come before Show, so the screen appears already reset. The members can be
  // used unchecked because `target` is the same screen and is not null.
  if (shown && !target->IsShow()) {
    if (screen == Screen::PlayerHUD) PlayerHUD->Init();
    if (screen == Screen::NextBotLens) NextBotLens->ResetLens();
    if (screen == Screen::LevelInfo) LevelInfoDisplay->Init();
  }
  target->Show(shown);
}

// A real screen is asked for its own state, which stays right even if it was closed without going
// through Show. The remembered request serves the two flags and screens that do not exist yet.
bool UiController::IsShown(Screen screen) const {
  if (screen == Screen::HideButton || screen == Screen::PlayerControlCanvas) return shown_[static_cast<size_t>(screen)];
  const UICanvas* target = ScreenOf(screen);
  return target ? target->IsShow() : shown_[static_cast<size_t>(screen)];
}

void UiController::OpenUiWin(int gold) {
  winGold = gold;
  Show(Screen::Win, true);
  // Runs on every call, after the screen is open, so a second call passes its gold on even if the
  // win screen is already showing.
  if (hh::UiWin* win = UiWin.Get()) win->Init(gold);
  Show(Screen::CoinDisplay, true);  // the gold arrives in the top bar, over the screen
}

void UiController::OpenPopupReward(const RewardEndGame& reward, TypeDialogReward type) {
  Economy* economy = EconomyHost::Get();
  // A reward that arrives while another is showing is dropped, not queued.
  if (!economy || economy->popupReward.IsShown()) return;
  // The popup's contents are set before its frame opens, so the frame has a reward to present from
  // the start.
  economy->popupReward.Open(reward, type);
  Show(Screen::RewardPopup, true);
}

void UiController::ActivePopupNotiNoInternet(bool isActive) {
  // Acts only on a change, so a caller may repeat the same value every frame without showing the
  // screen again.
  if (IsShown(Screen::NoInternet) != isActive) Show(Screen::NoInternet, isActive);
}

void UiController::ShowPlayerHUD() { Show(Screen::PlayerHUD, true); }

void UiController::ShowNextBotLens() { Show(Screen::NextBotLens, true); }

// The lens effects are dropped, not saved for later, when the lens is hidden.
void UiController::AttackLenFX() {
  if (hh::NextBotLens* lens = NextBotLens.Get(); lens && lens->IsShow()) lens->AttackLenFX();
}

void UiController::SplashBloodFX() {
  if (hh::NextBotLens* lens = NextBotLens.Get(); lens && lens->IsShow()) lens->SplashBloodFX();
}

void UiController::ShowPopupMessage(std::string message) {
  popupMessage_ = message;
  // Unscaled, so callers must compare it with unscaled time; it is -1 until the first message.
  popupMessageTime_ = engine::Time::unscaledTime();
  Dialog::ShowMessage(message);
}

void UiController::PressPause() {
  // The pause button and the Back key both end up here; a press before a callback is set does
  // nothing.
  if (onPause) onPause();
}

void UiController::PressResume() {
  if (onResume) onResume();
}

}  // namespace hh
