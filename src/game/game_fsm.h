#pragma once
// The game-state machine: one state per GameState (the ids are the enum's values) with one
// action each. It has no transitions; every change goes through ChangeState.

#include <memory>

#include "core/fsm.h"
#include "core/types.h"
#include "game/game_state_actions.h"

namespace hh {

class GameManager;

class GameFSM : public FSM {
 public:
  explicit GameFSM(GameManager& gameManager);

  // Records the state asked for, then enters it; a value outside the enum only records it.
  void ChangeState(GameState state);
  GameState CurrentGameState() const { return currentGameState_; }
  void SetCurrentGameState(GameState state) { currentGameState_ = state; }

  FSMState* lobbyGameState = nullptr;
  FSMState* chooseRoleState = nullptr;
  FSMState* showRoleState = nullptr;
  FSMState* prepareStartGameState = nullptr;
  FSMState* inGameState = nullptr;
  FSMState* endGameState = nullptr;
  FSMState* reviveGameState = nullptr;

  std::shared_ptr<LobbyAction> lobbyGameAction;
  std::shared_ptr<ChooseRoleAction> chooseRoleAction;
  std::shared_ptr<ShowRoleAction> showRoleAction;
  std::shared_ptr<PreStartAction> preStartGameAction;
  std::shared_ptr<IngameAction> inGameAction;
  std::shared_ptr<EndgameAction> endGameAction;
  std::shared_ptr<ReviveAction> reviveGameAction;

 private:
  GameState currentGameState_ = GameState::LOBBY;
};

}  // namespace hh
