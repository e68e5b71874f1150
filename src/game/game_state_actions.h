#pragma once
// The work of each game state: the match's timeline. The lobby, the optional role choice, the
// role reveal, a short count-down, the match itself, the end screen with its pay-out and the
// revive count-down. The pre-start and in-game actions are also the game's tick: a level's
// characters are stepped from here and nowhere else.
//
// Delayed steps (the five-second protection, the screen delays, the head explosions) are
// routines of the game manager's object, so they outlive the change of state that starts them;
// the protection and the head explosions are stopped explicitly when their state is left.

#include <string>
#include <vector>

#include "core/fsm.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class Character;
class GameManager;
class LevelManager;

class GameStateAction : public FSMAction {
 public:
  GameStateAction(GameManager& gameManager, FSMState& owner, const char* stateName)
      : FSMAction(owner), gameManager(&gameManager), stateName_(stateName) {}

  std::string ToString() const override { return stateName_; }

 protected:
  LevelManager* Level() const;
  GameManager* gameManager;

 private:
  const char* stateName_;
};

class LobbyAction : public GameStateAction {
 public:
  static constexpr int CHEST_KEY_COUNT = 3;
  static constexpr int DISPLAY_LEVEL_WITHOUT_LAST_STATIONS = 4;

  LobbyAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "LOBBY") {}
  void OnEnter() override;
  void OnExit() override;
  // The next lobby camera station among `stationCount`, without repeats until all were used.
  int ChooseStation(int stationCount);

  std::vector<int> lobbyCamIndex;

 private:
  int filledFor_ = -1;  // the station count the list was filled for
};

class ChooseRoleAction : public GameStateAction {
 public:
  ChooseRoleAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "CHOOSE_ROLE") {}
  void OnEnter() override;
  void OnExit() override;
};

class ShowRoleAction : public GameStateAction {
 public:
  static constexpr float REVEAL_SECONDS = 2;

  ShowRoleAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "SHOW_ROLE") {}
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  float time = 0;
};

class PreStartAction : public GameStateAction {
 public:
  static constexpr float COUNT_DOWN_SECONDS = 2;

  PreStartAction(GameManager& gm, FSMState& owner, const char* name = "PRE_START_GAME")
      : GameStateAction(gm, owner, name) {}
  void OnEnter() override;
  void OnUpdate() override;
  virtual void TransformCharactersToZombie(const std::vector<engine::Handle<Character>>& characters);

  float timeCountDownLeft = 0;

 protected:
  void CountDownEnter();
  void CountDownUpdate();
};

class ReviveAction : public PreStartAction {
 public:
  ReviveAction(GameManager& gm, FSMState& owner) : PreStartAction(gm, owner, "REVIVE") {}
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;
};

class IngameAction : public GameStateAction {
 public:
  static constexpr float PROTECTION_SECONDS = 5;

  IngameAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "IN_GAME") {}
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;
  void PauseGame();
  void ResumeGame();

  bool isPaused = false;

 private:
  void StopProtection();
  engine::RoutineId protection_;
};

class EndgameAction : public GameStateAction {
 public:
  static constexpr float SCREEN_DELAY = 0.5f;
  static constexpr float EXPLOSION_INTERVAL = 0.1f;
  static constexpr float HEAD_IMPULSE = 30;
  static constexpr int WIN_GOLD = 100;

  EndgameAction(GameManager& gm, FSMState& owner) : GameStateAction(gm, owner, "END_GAME") {}
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

  std::vector<engine::Handle<Character>> zombiesKilled;

 private:
  void Celebrate(LevelManager& level);
  void ExplodeHead(Character& character);
  engine::Routine HeadExplosion();
  engine::RoutineId headExplosion_;
};

// Shows its children only during the match.
class IngameOnly : public engine::Component {
 public:
  bool isEnable = true;
  void Update() override;
};

}  // namespace hh
