#pragma once
// The work of each game state. At this stage of the game each action only reports its enter
// and exit to the engine log; the match's timeline fills them in.

#include <string>

#include "core/fsm.h"

namespace hh {

class GameManager;

class GameStateAction : public FSMAction {
 public:
  GameStateAction(GameManager& gameManager, FSMState& owner, const char* stateName)
      : FSMAction(owner), gameManager(&gameManager), stateName_(stateName) {}

  void OnEnter() override;
  void OnExit() override;
  std::string ToString() const override { return stateName_; }

 protected:
  GameManager* gameManager;

 private:
  const char* stateName_;
};

class LobbyAction : public GameStateAction {
 public:
  LobbyAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "LOBBY") {}
};

class ChooseRoleAction : public GameStateAction {
 public:
  ChooseRoleAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "CHOOSE_ROLE") {}
};

class ShowRoleAction : public GameStateAction {
 public:
  ShowRoleAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "SHOW_ROLE") {}
};

class PreStartAction : public GameStateAction {
 public:
  PreStartAction(GameManager& gm, FSMState& owner, const char* name = "PRE_START_GAME")
      : GameStateAction(gm, owner, name) {}
};

class ReviveAction : public PreStartAction {
 public:
  ReviveAction(GameManager& gm, FSMState& owner) : PreStartAction(gm, owner, "REVIVE") {}
};

class IngameAction : public GameStateAction {
 public:
  IngameAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "IN_GAME") {}
};

class EndgameAction : public GameStateAction {
 public:
  EndgameAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "END_GAME") {}
};

}  // namespace hh
