/*
 * Builds the state machine of a match and switches between its states. The constructor makes each
 * state, then its action, then joins the two. ChangeState looks a state up by the number of its
 * enum value, the same number AddState was given here.
 */
#include "game/game_fsm.h"

namespace hh {

GameFSM::GameFSM(GameManager& gameManager) : FSM("Game FSM") {
  lobbyGameState = AddState(static_cast<int>(GameState::LOBBY));
  chooseRoleState = AddState(static_cast<int>(GameState::CHOOSE_ROLE));
  showRoleState = AddState(static_cast<int>(GameState::SHOW_ROLE));
  prepareStartGameState = AddState(static_cast<int>(GameState::PRE_START_GAME));
  inGameState = AddState(static_cast<int>(GameState::IN_GAME));
  endGameState = AddState(static_cast<int>(GameState::END_GAME));
  reviveGameState = AddState(static_cast<int>(GameState::REVIVE));

  // The actions take their states by reference, so the AddState calls above have to come first.
  lobbyGameAction = std::make_shared<LobbyAction>(gameManager, *lobbyGameState);
  chooseRoleAction = std::make_shared<ChooseRoleAction>(gameManager, *chooseRoleState);
  preStartGameAction = std::make_shared<PreStartAction>(gameManager, *prepareStartGameState);
  inGameAction = std::make_shared<IngameAction>(gameManager, *inGameState);
  endGameAction = std::make_shared<EndgameAction>(gameManager, *endGameState);
  showRoleAction = std::make_shared<ShowRoleAction>(gameManager, *showRoleState);
  reviveGameAction = std::make_shared<ReviveAction>(gameManager, *reviveGameState);

  lobbyGameState->AddAction(lobbyGameAction);
  chooseRoleState->AddAction(chooseRoleAction);
  prepareStartGameState->AddAction(preStartGameAction);
  inGameState->AddAction(inGameAction);
  endGameState->AddAction(endGameAction);
  showRoleState->AddAction(showRoleAction);
  reviveGameState->AddAction(reviveGameAction);
}

void GameFSM::ChangeState(GameState state) {
  // Recorded before the state is entered, so code that runs on entry already reads the new value
  // from CurrentGameState.
  currentGameState_ = state;
  if (FSMState* target = GetState(static_cast<int>(state))) ChangeToState(*target);
}

}  // namespace hh
