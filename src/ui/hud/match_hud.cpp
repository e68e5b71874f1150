/*
 * Works out afresh on each Update whether the mouse should be captured, from the game state, the
 * UI's cursor flag and the navigator's focusable list, and hands the answer to Input. The one
 * thing remembered between frames is mouseGivenBack_, set while the window lacks focus during
 * play.
 */
#include "ui/hud/match_hud.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "ui/framework/focus_navigator.h"
#include "ui/ui_controller.h"

namespace hh {

MatchHud& MatchHud::Create(engine::Engine& engine) {
  engine::GameObject& object = engine.CreateGameObject("MatchMouse");
  engine.DontDestroyOnLoad(object);
  return object.AddComponent<MatchHud>();
}

void MatchHud::Update() {
  const GameManager* game = GameManager::Instance();
  const UiController* ui = UiController::Instance();
  const bool inMatch = game && game->GameStateController && game->GameStateController->CurrentGameState() == GameState::IN_GAME;
  const bool playing = inMatch && ui && !ui->cursorVisible;
  const FocusNavigator* keys = FocusNavigator::Instance();
  const bool screenOpen = keys && !keys->Focusables().empty();
  // Clearing the flag here lets play resume with the mouse captured at once, with no click needed
  // after a pause or a screen.
  if (!playing || screenOpen) {
    mouseGivenBack_ = false;
    engine::Input::SetMouseCaptured(false);
    return;
  }
  if (!engine::Input::hasFocus()) {
    mouseGivenBack_ = true;
  } else if (mouseGivenBack_ && engine::Input::GetMouseButtonDown(0)) {
    mouseGivenBack_ = false;
  }
  engine::Input::SetMouseCaptured(!mouseGivenBack_);
}

}  // namespace hh
