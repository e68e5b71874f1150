/*
 * Runs a state machine in which an event id, looked up in the current state, selects the next
 * state. Start and SendEvent both end in ChangeToState, which runs the old state's exit actions,
 * switches, and runs the new state's enter actions. The update calls run the current state's
 * actions for their phase and do nothing until a state has been entered. Enter, update and exit
 * all share one pass, ProcessStateAction, which is told by a plain function which callback to
 * make.
 */
#include "core/fsm.h"

#include <algorithm>

#include "core/type_name.h"
#include "engine/core/log.h"

namespace hh {

using engine::Log;

// typeid on a dereferenced polymorphic object gives the dynamic type, so a derived action is named
// by its own class.
std::string FSMAction::ToString() const { return QualifiedTypeName(typeid(*this)); }

void FSMState::AddTransition(int eventId, FSMState& destination) {
  if (transitionMap_.contains(eventId)) {
    Log::Error("state " + std::to_string(id_) + " already contains transition for " + std::to_string(eventId));
    return;
  }
  // Kept as a plain pointer: the machine holds each state through a unique_ptr and has no call
  // that removes one, so the address stays good while the machine lives.
  transitionMap_[eventId] = &destination;
}

FSMState* FSMState::GetTransition(int eventId) const {
  auto it = transitionMap_.find(eventId);
  return it == transitionMap_.end() ? nullptr : it->second;
}

void FSMState::AddAction(std::shared_ptr<FSMAction> action) {
  if (!action) return;
  // Compares pointers, not contents, so two separate actions of the same type can both be in one
  // state.
  if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) {
    Log::Warning("This state already contains " + action->ToString());
    return;
  }
  // An action built for another state still runs here; the warning points at the slip.
  if (&action->GetOwner() != this) Log::Warning("This state doesn't own " + action->ToString());
  actions_.push_back(std::move(action));
}

bool FSMState::RemoveAction(const FSMAction& action) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [&](const auto& a) { return a.get() == &action; });
  if (it == actions_.end()) return false;
  actions_.erase(it);
  return true;
}

void FSMState::SendEvent(int eventId) { owner_->SendEvent(eventId); }

FSMState* FSM::AddState(int id) {
  if (stateMap_.contains(id)) {
    Log::Warning("The FSM already contains: " + std::to_string(id));
    return nullptr;
  }
  auto& slot = stateMap_[id];
  // The duplicate check above matters here: replacing an existing state would leave transitions
  // and currentState_ pointing at a destroyed one.
  slot = std::make_unique<FSMState>(id, *this);
  return slot.get();
}

FSMState* FSM::GetState(int id) const {
  auto it = stateMap_.find(id);
  return it == stateMap_.end() ? nullptr : it->second.get();
}

void FSM::Start(int id) {
  FSMState* state = GetState(id);
  if (!state) {
    Log::Warning("The FSM doesn't contain: " + std::to_string(id));
    return;
  }
  ChangeToState(*state);
}

namespace {
void EnterAction(FSMAction& a) { a.OnEnter(); }
void UpdateAction(FSMAction& a) { a.OnUpdate(); }
void LateUpdateAction(FSMAction& a) { a.OnLateUpdate(); }
void FixedUpdateAction(FSMAction& a) { a.OnFixedUpdate(); }
void ExitAction(FSMAction& a) { a.OnExit(); }
}  // namespace

// The pass re-reads the live list after every action on purpose: an action added to the state
// during the pass runs in the same pass. It stops as soon as an action moves the machine to
// another state, so the old state's remaining actions never see the new state's frame.
void FSM::ProcessStateAction(const FSMState& state, StateActionProcessor processor) {
  const auto& actions = state.GetActions();
  if (actions.empty()) return;
  const FSMState* noted = currentState_;
  // Goes by index because an action may add another during its callback, and the vector's growth
  // would invalidate iterators.
  for (size_t i = 0; i < actions.size(); ++i) {
    if (currentState_ != noted) return;
    const std::shared_ptr<FSMAction> running = actions[i];  // survives removing itself
    processor(*running);
  }
}

void FSM::ChangeToState(FSMState& target) {
  if (currentState_) ProcessStateAction(*currentState_, ExitAction);
  // Set between the passes: exit actions still see the old state as current, while an event sent
  // from an enter action is resolved against the target's transitions.
  currentState_ = &target;
  ProcessStateAction(target, EnterAction);
}

void FSM::Update() {
  if (currentState_) ProcessStateAction(*currentState_, UpdateAction);
}

void FSM::LateUpdate() {
  if (currentState_) ProcessStateAction(*currentState_, LateUpdateAction);
}

void FSM::FixedUpdate() {
  if (currentState_) ProcessStateAction(*currentState_, FixedUpdateAction);
}

FSMState* FSM::ResolveTransition(int eventId) const {
  return currentState_ ? currentState_->GetTransition(eventId) : nullptr;
}

void FSM::SendEvent(int eventId) {
  if (!currentState_) {
    Log::Warning("The FSM " + name_ + " has not been started; event " + std::to_string(eventId) + " ignored");
    return;
  }
  // The change is made at once, so the exit and enter passes have run by the time SendEvent
  // returns.
  if (FSMState* destination = ResolveTransition(eventId)) {
    ChangeToState(*destination);
    return;
  }
  Log::Warning("The current state " + std::to_string(currentState_->GetId()) + " of FSM " + name_ +
               " has no transition for event " + std::to_string(eventId));
}

}  // namespace hh
