/*
 * Presses buttons on the player's behalf, one screen at a time. Tick finds the front screen,
 * restarts its clock when that screen changes, and once the wait for that kind of screen is over
 * asks ButtonFor what to press. ButtonFor tells screens apart by their dynamic type and gives only
 * buttons that are active and interactable, so a locked button is never pressed.
 */
#include "ui/screen_pilot.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_builder.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/ui_canvas.h"
#include "ui/lobby/service_screens.h"
#include "ui/lobby/store_frames.h"
#include "ui/lobby/ui_main_lobby.h"
#include "ui/lobby/ui_setting.h"
#include "ui/match/ui_lose.h"
#include "ui/match/ui_pause_game.h"
#include "ui/match/ui_win.h"
#include "ui/role/popup_choose_role.h"

namespace hh {

namespace {

engine::ui::Button* Usable(engine::ui::Button* button) {
  return button && button->isActiveAndEnabled() && button->interactable() ? button : nullptr;
}

engine::ui::Button* Named(UICanvas& screen, const char* path) {
  return Usable(engine::ui::FindUi<engine::ui::Button>(screen.gameObject(), path));
}

}  // namespace

// The front-most shown screen that asks for a press: bars beside the lobby (the top bar, the
// upgrade panel) and screens that take no keys (the HUD) are looked past.
UICanvas* ScreenPilot::FrontScreen() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  static std::vector<UICanvas*> shown;  // kept between frames: looking allocates nothing
  UICanvas::ShownScreens(engine::Engine::Current(), shown);
  for (UICanvas* screen : shown) {
    if (!screen->takesFocus || screen->IsClosing()) continue;
    // The lobby is let through by type because the check for modal screens alone would skip it.
    if (!screen->modal && !dynamic_cast<UiMainLobby*>(screen)) continue;
    return screen;
  }
  return nullptr;
}

engine::ui::Button* ScreenPilot::ButtonFor(UICanvas& screen) {
  if (auto* lobby = dynamic_cast<UiMainLobby*>(&screen)) return Usable(lobby->BtnPlay());
  if (auto* roles = dynamic_cast<PopupChooseRole*>(&screen)) return Usable(roles->btNoThanks.Get());
  if (auto* win = dynamic_cast<UiWin*>(&screen)) {
    // The fallback is reached only while the first button is missing or locked.
    if (engine::ui::Button* collect = Usable(win->btnCollectGold.Get())) return collect;
    return Usable(win->btnX3Coin.Get());
  }
  if (auto* lose = dynamic_cast<UiLose*>(&screen)) {
    if (engine::ui::Button* retry = Usable(lose->btnRetry.Get())) return retry;
    return Usable(lose->btnRevive.Get());
  }
  if (auto* pause = dynamic_cast<UIPauseGame*>(&screen)) return Usable(pause->ResumeBtn.Get());
  if (dynamic_cast<Dialog*>(&screen)) return Named(screen, "Card/Ok");
  if (dynamic_cast<ConsentScreen*>(&screen)) return Named(screen, "Card/Agree");
  if (auto* rate = dynamic_cast<RateGameScreen*>(&screen)) return Usable(rate->noThanks.Get());
  return Named(screen, "Card/Close");  // settings, controls, shops and rewards
}

float ScreenPilot::WaitFor(const UICanvas& screen) {
  if (dynamic_cast<const UiMainLobby*>(&screen)) return LOBBY_SECONDS;
  if (dynamic_cast<const UiWin*>(&screen) || dynamic_cast<const UiLose*>(&screen)) return RESULT_SECONDS;
  return OTHER_SECONDS;
}

bool ScreenPilot::Tick(float unscaledTime) {
  UICanvas* front = FrontScreen();
  // No front screen counts as a change too, so a screen that goes and comes back waits its full
  // time again. A dialog first seen at 10.0 is pressed from 10.3 on and, if it stays, again from
  // about 10.6.
  if (front != front_.Get()) {
    front_ = front;
    since_ = unscaledTime;
  }
  if (!front || unscaledTime - since_ < WaitFor(*front)) return false;
  engine::ui::Button* button = ButtonFor(*front);
  // The clock is left alone here, so a button that unlocks late is pressed on the next tick.
  if (!button) return false;
  since_ = unscaledTime;  // a press that changes nothing is not repeated at once
  button->Press();
  return true;
}

}  // namespace hh
