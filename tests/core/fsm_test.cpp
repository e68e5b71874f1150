/*
 * Pins the behaviour of the state machine: how an event picks a transition, in which order exit
 * and enter actions run, and what happens when an action changes state or edits the action list in
 * the middle of a pass. Machine supplies two states, and Recorder actions append to its shared
 * list, which is compared with the exact sequence expected. Start already runs the enter actions,
 * so tests that care about later calls clear the list after it. Misuse, such as a duplicate id, is
 * checked through captured log lines.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "core/fsm.h"
#include "engine/core/log.h"

using namespace hh;

namespace {

// Writes "<tag>:<slot>" for every call and runs an optional hook per slot.
class Recorder : public FSMAction {
 public:
  // The owner given here need not be the state the action is later added to; the foreign action
  // test depends on that. The list is held by reference, so it must outlive every call to the
  // action.
  Recorder(FSMState& owner, std::vector<std::string>& calls, std::string tag)
      : FSMAction(owner), calls_(calls), tag_(std::move(tag)) {}

  // Read at call time, so a test may set a hook after the action has been added to its state. An
  // empty hook is skipped.
  std::function<void()> onEnter, onUpdate;

  void OnEnter() override { Note("enter", onEnter); }
  void OnUpdate() override { Note("update", onUpdate); }
  void OnLateUpdate() override { Note("late", nullptr); }
  void OnFixedUpdate() override { Note("fixed", nullptr); }
  void OnExit() override { Note("exit", nullptr); }
  std::string ToString() const override { return "Recorder " + tag_; }

 private:
  // The entry is written before the hook runs, so when a hook changes state its own entry comes
  // ahead of the exits and enters it causes.
  void Note(const char* slot, const std::function<void()>& hook) {
    calls_.push_back(tag_ + ":" + slot);
    if (hook) hook();
  }
  std::vector<std::string>& calls_;
  std::string tag_;
};

// The order of the members matters: a and b are bound to states created by fsm, which must
// therefore be constructed first. AddState returns null only for an id already in use, so
// dereferencing is fine for 0 and 1.
struct Machine {
  FSM fsm{"Test FSM"};
  std::vector<std::string> calls;
  FSMState& a = *fsm.AddState(0);
  FSMState& b = *fsm.AddState(1);

  std::shared_ptr<Recorder> Add(FSMState& state, const std::string& tag) {
    auto action = std::make_shared<Recorder>(state, calls, tag);
    state.AddAction(action);
    return action;
  }
};

TEST(FSM, SendEventWithoutTransitionLogsOneWarningAndStays) {
  Machine m;
  m.a.AddTransition(10, m.b);
  m.fsm.Start(0);
  // Capturing starts after the setup, so the single line expected below can only come from
  // SendEvent.
  engine::LogCapture log;
  m.fsm.SendEvent(11);
  EXPECT_EQ(m.fsm.GetCurrentState(), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "The current state 0 of FSM Test FSM has no transition for event 11");
}

TEST(FSM, SendEventFollowsTheCurrentStatesTransition) {
  Machine m;
  m.Add(m.a, "a");
  m.Add(m.b, "b");
  m.a.AddTransition(10, m.b);
  m.fsm.Start(0);
  m.b.SendEvent(10);  // a state forwards to its machine, which follows the *current* state
  EXPECT_EQ(m.fsm.GetCurrentState(), 1);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"a:enter", "a:exit", "b:enter"}));
  EXPECT_EQ(m.fsm.ResolveTransition(10), nullptr);  // b has no transition for 10
}

TEST(FSM, ChangingToTheCurrentStateRunsItsExitThenItsEnter) {
  Machine m;
  m.Add(m.a, "a1");
  m.Add(m.a, "a2");
  m.fsm.Start(0);
  m.calls.clear();
  m.fsm.ChangeToState(m.a);
  // Both exits finish before the first enter, and within each slot the actions keep the order in
  // which they were added.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"a1:exit", "a2:exit", "a1:enter", "a2:enter"}));
}

TEST(FSM, EnterActionThatChangesStateSkipsTheRemainingEnterActions) {
  Machine m;
  m.Add(m.a, "a1");
  // The change runs nested inside a2's enter. All of state a's actions are then exited, a3
  // included, although a3 was never entered, so an OnExit must cope with a missing OnEnter.
  m.Add(m.a, "a2")->onEnter = [&] { m.fsm.ChangeToState(m.b); };
  m.Add(m.a, "a3");
  m.Add(m.b, "b");
  m.fsm.Start(0);
  EXPECT_EQ(m.fsm.GetCurrentState(), 1);
  EXPECT_EQ(m.calls,
            (std::vector<std::string>{"a1:enter", "a2:enter", "a1:exit", "a2:exit", "a3:exit", "b:enter"}));
}

TEST(FSM, UpdateActionThatChangesStateStopsThePass) {
  Machine m;
  m.Add(m.a, "a1")->onUpdate = [&] { m.fsm.ChangeToState(m.b); };
  m.Add(m.a, "a2");
  m.Add(m.b, "b");
  m.fsm.Start(0);
  m.calls.clear();
  m.fsm.Update();
  // The whole change happens inside a1's update. Back in the pass, a2 gets no update because its
  // state is no longer current, and b is entered but must wait for the next pass to be updated.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"a1:update", "a1:exit", "a2:exit", "b:enter"}));
}

TEST(FSM, ActionAddedDuringAPassRunsInTheSamePass) {
  Machine m;
  std::shared_ptr<Recorder> late;
  m.Add(m.a, "a1")->onUpdate = [&] {
    // The guard adds the action once only; without it each further update would append another.
    // The new action gets no enter call, because its state had already been entered.
    if (!late) late = m.Add(m.a, "added");
  };
  m.fsm.Start(0);
  m.calls.clear();
  m.fsm.Update();
  EXPECT_EQ(m.calls, (std::vector<std::string>{"a1:update", "added:update"}));
}

TEST(FSM, ActionRemovingItselfDuringAPassIsSafeAndLeavesTheList) {
  Machine m;
  Recorder* self = nullptr;
  {
    auto action = m.Add(m.a, "a1");
    self = action.get();
    // The action is removed while its own hook is still running and the state holds the sole
    // reference, so this covers losing the last owner in the middle of a call.
    action->onUpdate = [&] { EXPECT_TRUE(m.a.RemoveAction(*self)); };
  }  // the state holds the only reference now
  m.fsm.Start(0);
  m.fsm.Update();
  EXPECT_TRUE(m.a.GetActions().empty());
  EXPECT_FALSE(m.a.RemoveAction(*self));
}

TEST(FSM, EachPassCallsItsOwnSlotOnTheCurrentStateOnly) {
  struct Case {
    // A pointer to the member function lets one body check all three passes.
    void (FSM::*pass)();
    const char* slot;
  };
  for (const Case& c : {Case{&FSM::Update, "a:update"}, Case{&FSM::LateUpdate, "a:late"},
                        Case{&FSM::FixedUpdate, "a:fixed"}}) {
    // A new machine for each case, as the first half of the check needs one that has not been
    // started.
    Machine m;
    m.Add(m.a, "a");
    m.Add(m.b, "b");
    (m.fsm.*c.pass)();  // not started: nothing runs
    EXPECT_TRUE(m.calls.empty()) << c.slot;
    m.fsm.Start(0);
    m.calls.clear();
    (m.fsm.*c.pass)();
    EXPECT_EQ(m.calls, (std::vector<std::string>{c.slot}));
  }
}

TEST(FSM, AddStateWithAnExistingIdReturnsNullAndKeepsTheOldState) {
  Machine m;
  engine::LogCapture log;
  EXPECT_EQ(m.fsm.AddState(1), nullptr);
  EXPECT_EQ(m.fsm.GetState(1), &m.b);
  EXPECT_TRUE(log.Contains("The FSM already contains: 1"));
}

TEST(FSM, StartWithAnUnknownIdLogsAndLeavesTheMachineUnstarted) {
  Machine m;
  engine::LogCapture log;
  m.fsm.Start(7);
  // An id of -1 stands for a machine that has no current state.
  EXPECT_EQ(m.fsm.GetCurrentState(), -1);
  EXPECT_TRUE(log.Contains("The FSM doesn't contain: 7"));
}

TEST(FSM, DuplicateTransitionLogsAnErrorAndKeepsTheFirstDestination) {
  Machine m;
  FSMState& c = *m.fsm.AddState(2);
  m.a.AddTransition(10, m.b);
  engine::LogCapture log;
  m.a.AddTransition(10, c);
  EXPECT_EQ(m.a.GetTransition(10), &m.b);
  EXPECT_EQ(m.a.GetTransition(11), nullptr);
  EXPECT_TRUE(log.Contains("state 0 already contains transition for 10"));
}

TEST(FSM, ActionOwnedByAnotherStateIsAddedWithAWarningAndNeverTwice) {
  Machine m;
  // Built with b as owner but added to a below. The first add warns and still takes the action,
  // the second is refused, so each message appears once.
  auto foreign = std::make_shared<Recorder>(m.b, m.calls, "foreign");
  engine::LogCapture log;
  m.a.AddAction(foreign);
  m.a.AddAction(foreign);
  EXPECT_EQ(m.a.GetActions().size(), 1u);
  EXPECT_EQ(log.Count("This state doesn't own Recorder foreign"), 1);
  EXPECT_EQ(log.Count("This state already contains Recorder foreign"), 1);
  m.fsm.Start(0);
  // The action runs with the state it was added to, not with the one that owns it.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"foreign:enter"}));
}

TEST(FSM, DefaultActionTextIsItsTypeName) {
  FSM fsm("Names");
  FSMState& s = *fsm.AddState(0);
  FSMAction plain(s);
  EXPECT_EQ(plain.ToString(), "hh::FSMAction");
}

// Actions that do work but never allocate, so anything counted comes from the machine.
class Counter : public FSMAction {
 public:
  using FSMAction::FSMAction;
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
  void OnLateUpdate() override { ++ticks; }
  void OnFixedUpdate() override { ++ticks; }
};

TEST(FSM, FramePassesAllocateNothing) {
  FSM fsm("Game FSM");
  FSMState& state = *fsm.AddState(3);
  std::vector<std::shared_ptr<Counter>> actions;
  for (int i = 0; i < 5; ++i) {
    // The actions and the state's list are allocated here, before counting starts.
    actions.push_back(std::make_shared<Counter>(state));
    state.AddAction(actions.back());
  }
  fsm.Start(3);
  long allocations = 0;
  {
    testing_support::AllocationScope scope;
    for (int frame = 0; frame < 100; ++frame) {
      fsm.Update();
      fsm.LateUpdate();
      fsm.FixedUpdate();
    }
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0);
  // Each of the 100 frames runs three passes and every pass adds one tick, so 300 shows that the
  // passes did reach the actions.
  EXPECT_EQ(actions.front()->ticks, 300);
}

TEST(FSM, AllocationCounterSeesAnAllocation) {
  // Guards the test above: a counter that never counts would pass it too. The libraries allocate
  // with malloc and its aligned forms, not with operator new; those count as well.
  static std::unique_ptr<int> kept;  // escapes, so the allocation cannot be optimised away
  static void* raw = nullptr;
  // The entries are plain function pointers, so their lambdas can capture nothing; that is why
  // kept and raw are static.
  const struct {
    const char* how;
    void (*allocate)();
    void (*release)();
  } ways[] = {
      {"operator new", [] { kept = std::make_unique<int>(3); }, [] { kept.reset(); }},
      {"malloc", [] { raw = std::malloc(24); }, [] { std::free(raw); }},
      {"posix_memalign", [] { (void)!posix_memalign(&raw, 64, 256); }, [] { std::free(raw); }},
  };
  for (const auto& way : ways) {
    long allocations = 0;
    {
      testing_support::AllocationScope scope;
      way.allocate();
      allocations = scope.Count();
    }
    // Released after the scope has closed, so freeing stays outside the count, and before the
    // check, so a failed case still gives its memory back.
    way.release();
    EXPECT_EQ(allocations, 1) << way.how;
  }
}

}  // namespace
