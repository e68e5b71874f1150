#pragma once
// The game's generic state machine. States have integer ids and carry ordered lists of actions;
// transitions are keyed by integer event ids. The game-state machine and the taunt machine are
// built on it, and components plug actions of their own into its states.
//
// Ownership: the machine owns its states. Actions are shared: whoever adds an action to a state
// may keep it too (to remove it later), and an action removing itself during a pass stays alive
// until its callback has returned.
//
// Misuse (a duplicate id, an unknown state or event) is written to the engine log and otherwise
// ignored.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hh {

class FSM;
class FSMState;

class FSMAction {
 public:
  explicit FSMAction(FSMState& owner) : owner_(&owner) {}
  virtual ~FSMAction() = default;
  FSMAction(const FSMAction&) = delete;
  FSMAction& operator=(const FSMAction&) = delete;

  FSMState& GetOwner() const { return *owner_; }

  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnExit() {}

  // How the action is named in the state machine's warnings; its type name unless overridden.
  virtual std::string ToString() const;

 private:
  FSMState* owner_;
};

// The per-action callback of an action pass. A plain function, so a pass allocates nothing.
using StateActionProcessor = void (*)(FSMAction& action);

class FSMState {
 public:
  FSMState(int id, FSM& owner) : id_(id), owner_(&owner) {}
  FSMState(const FSMState&) = delete;
  FSMState& operator=(const FSMState&) = delete;

  int GetId() const { return id_; }
  FSM& GetOwner() const { return *owner_; }

  // An event that already has a transition keeps the old destination (and logs an error).
  void AddTransition(int eventId, FSMState& destination);
  FSMState* GetTransition(int eventId) const;

  void AddAction(std::shared_ptr<FSMAction> action);
  bool RemoveAction(const FSMAction& action);
  // The live list: passes read it anew after every action.
  const std::vector<std::shared_ptr<FSMAction>>& GetActions() const { return actions_; }

  void SendEvent(int eventId);

 private:
  int id_;
  FSM* owner_;
  std::map<int, FSMState*> transitionMap_;
  std::vector<std::shared_ptr<FSMAction>> actions_;
};

class FSM {
 public:
  explicit FSM(std::string name) : name_(std::move(name)) {}
  FSM(const FSM&) = delete;
  FSM& operator=(const FSM&) = delete;

  const std::string& Name() const { return name_; }

  // Null when a state with this id exists already.
  FSMState* AddState(int id);
  FSMState* GetState(int id) const;
  void Start(int id);
  void ChangeToState(FSMState& target);

  void Update();
  void LateUpdate();
  void FixedUpdate();

  void SendEvent(int eventId);
  FSMState* ResolveTransition(int eventId) const;
  // The current state's id; -1 before the machine is started.
  int GetCurrentState() const { return currentState_ ? currentState_->GetId() : -1; }

 private:
  void ProcessStateAction(const FSMState& state, StateActionProcessor processor);

  std::string name_;
  FSMState* currentState_ = nullptr;
  std::map<int, std::unique_ptr<FSMState>> stateMap_;
};

}  // namespace hh
