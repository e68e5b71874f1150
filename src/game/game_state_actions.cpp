/*
 * Logs a state's name on entry and exit; an override has to call these itself.
 */
#include "game/game_state_actions.h"

#include "engine/core/log.h"

namespace hh {

void GameStateAction::OnEnter() { engine::Log::Info(std::string("Enter ") + stateName_); }

void GameStateAction::OnExit() { engine::Log::Info(std::string("Exit ") + stateName_); }

}  // namespace hh
