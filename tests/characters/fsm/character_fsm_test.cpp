/*
 * Checks the character state machine through the order of the calls its states receive. Probe
 * states append their calls to one log held by the fixture, and a test ticks the machine by hand,
 * compares the log with the expected one and clears it before the next step. Transitions read
 * local bool flags, so a test steers the machine by flipping a flag between two ticks. The
 * parameterised suite at the end uses no probes: it looks at the type of the behaviour that
 * GetFSMForPlayer makes active for a pair of roles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/character.h"
#include "characters/fsm/character_fsm.h"
#include "characters/fsm/manual_behaviour.h"
#include "characters/fsm/nested_fsm_behaviour.h"
#include "engine/core/engine.h"
#include "game/level_manager.h"

using namespace hh;

namespace {

using Calls = std::vector<std::string>;

// A behaviour that writes down every call it gets.
class Probe : public BaseCharacterBehaviour {
 public:
  Probe(Character& character, Calls& calls, std::string name)
      : BaseCharacterBehaviour(character), calls_(&calls), name_(std::move(name)) {}
  void OnStart() override { calls_->push_back(name_ + ".start"); }
  void Update() override { calls_->push_back(name_ + ".update"); }
  void OnExit() override { calls_->push_back(name_ + ".exit"); }

 private:
  // Not owned. The log must outlive the probe, as the fixture's member does for machines that are
  // local to a test body.
  Calls* calls_;
  std::string name_;
};

class CharacterFSMTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Bound while the fixture is being constructed, so engine has to stay declared above it.
  Character& character = engine.CreateGameObject("Character").AddComponent<Character>();
  Calls calls;

  // The returned pointer stays valid after the list is moved into a machine: the move hands over
  // the unique_ptrs and leaves the probes where they are. The cast is sound because the element
  // was made as a Probe one line earlier.
  Probe* Add(std::vector<std::unique_ptr<BaseCharacterBehaviour>>& list, const char* name) {
    list.push_back(std::make_unique<Probe>(character, calls, name));
    return static_cast<Probe*>(list.back().get());
  }
  // The lambda keeps a reference to the caller's flag, not its value, which is why a later change
  // is seen by the next tick. Pass a named variable that outlives the machine; a temporary would
  // leave the reference dangling. The order of Link calls on one probe is the priority of its
  // edges.
  static void Link(Probe* from, Probe* to, const bool& condition) {
    from->AddTransition(std::make_unique<ConditionalTransition>(*from, *to, [&condition] { return condition; }));
  }
};

TEST_F(CharacterFSMTest, FirstTrueTransitionWinsAndTheNewStateRunsInTheSameTick) {
  std::vector<std::unique_ptr<BaseCharacterBehaviour>> list;
  Probe* a = Add(list, "a");
  Probe* b = Add(list, "b");
  Probe* c = Add(list, "c");
  bool toB = false, toC = false, back = false;
  Link(a, b, toB);
  Link(a, c, toC);
  Link(b, a, back);
  CharacterFSM machine(character, std::move(list));

  machine.Update();  // the initial state is active without a start call
  EXPECT_EQ(calls, (Calls{"a.update"}));

  calls.clear();
  toB = toC = true;  // both hold: the one added first is taken
  machine.Update();
  // There is no a.update in the log: edges are tested before the active state is updated, and only
  // the state that was entered runs in this tick.
  EXPECT_EQ(calls, (Calls{"a.exit", "b.start", "b.update"}));
  EXPECT_EQ(machine.ActiveBehaviour(), b);

  calls.clear();
  back = true;  // b -> a, and a's own edges wait for the next tick
  machine.Update();
  // toB is still true here, so a machine that kept following edges within one tick would go on to
  // log a.exit and b.start.
  EXPECT_EQ(calls, (Calls{"b.exit", "a.start", "a.update"}));
}

TEST_F(CharacterFSMTest, AStateWithoutTransitionsIsKeptForever) {
  std::vector<std::unique_ptr<BaseCharacterBehaviour>> list;
  Probe* only = Add(list, "only");
  CharacterFSM machine(character, std::move(list));
  for (int i = 0; i < 3; ++i) machine.Update();
  EXPECT_EQ(machine.ActiveBehaviour(), only);
  EXPECT_EQ(calls, (Calls{"only.update", "only.update", "only.update"}));
}

TEST_F(CharacterFSMTest, LeavingANestedMachineAndComingBackResumesItsInnerState) {
  std::vector<std::unique_ptr<BaseCharacterBehaviour>> innerList;
  Probe* patrol = Add(innerList, "patrol");
  Probe* walkUp = Add(innerList, "walkUp");
  bool innerSwitch = false;
  Link(patrol, walkUp, innerSwitch);
  auto nested = std::make_unique<NestedFSMBehaviour>(character, std::make_unique<CharacterFSM>(character, std::move(innerList)));
  // Taken before the unique_ptr is moved into the outer list, since the edges below still need the
  // concrete type.
  NestedFSMBehaviour* wander = nested.get();

  std::vector<std::unique_ptr<BaseCharacterBehaviour>> outer;
  outer.push_back(std::move(nested));
  Probe* chase = Add(outer, "chase");
  bool engage = false, disengage = false;
  wander->AddTransition(std::make_unique<ConditionalTransition>(*wander, *chase, [&] { return engage; }));
  chase->AddTransition(std::make_unique<ConditionalTransition>(*chase, *wander, [&] { return disengage; }));
  CharacterFSM machine(character, std::move(outer));

  // The flag stays true for the rest of the test, which does no harm because walkUp has no edges
  // of its own.
  innerSwitch = true;
  machine.Update();
  EXPECT_EQ(wander->NestedFSM->ActiveBehaviour(), walkUp);

  calls.clear();
  engage = true;
  machine.Update();
  // The outer machine exits only the nested behaviour; that one passes the exit on to whichever
  // inner state is active, here walkUp.
  EXPECT_EQ(calls, (Calls{"walkUp.exit", "chase.start", "chase.update"}));

  calls.clear();
  engage = false;
  disengage = true;
  machine.Update();
  // The inner machine keeps its place while it is left. A restart from its first state would log
  // patrol.start instead of walkUp.start.
  EXPECT_EQ(calls, (Calls{"chase.exit", "walkUp.start", "walkUp.update"}));
  EXPECT_EQ(wander->NestedFSM->ActiveBehaviour(), walkUp);
}

TEST_F(CharacterFSMTest, MovingStateIsReRaisedByTheMachine) {
  std::vector<std::unique_ptr<BaseCharacterBehaviour>> list;
  Probe* a = Add(list, "a");
  CharacterFSM machine(character, std::move(list));
  int moving = 0, still = 0;
  // The comparison yields 0 or 1, so an event that carried some other character would not be
  // counted.
  machine.OnMoving.Subscribe([&](Character& c) { moving += &c == &character; });
  machine.OnStandingStill.Subscribe([&](Character& c) { still += &c == &character; });
  a->SetMovingState(true);
  // Setting the same value again raises the event again, hence two moving events against one for
  // standing still.
  a->SetMovingState(true);
  a->SetMovingState(false);
  EXPECT_EQ(moving, 2);
  EXPECT_EQ(still, 1);
  EXPECT_FALSE(a->isMovingState());
}

struct PlayerCase {
  Role characterRole;
  Role levelPlayerRole;
  bool manual;
};

class PlayerMachineTest : public CharacterFSMTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerMachineTest, AKiraPlayerOfANonKiraLevelIsDrivenAsAComputerMonster) {
  LevelManager& level = engine.CreateGameObject("Level").AddComponent<LevelManager>();
  level.playerRole = GetParam().levelPlayerRole;
  character.role = GetParam().characterRole;
  // Both roles are set before this call because the choice of behaviour depends on them.
  std::unique_ptr<CharacterFSM> machine = CharacterFSM::GetFSMForPlayer(character);
  const bool manual = dynamic_cast<ManualBehaviour*>(machine->ActiveBehaviour()) != nullptr;
  const bool nested = dynamic_cast<NestedFSMBehaviour*>(machine->ActiveBehaviour()) != nullptr;
  EXPECT_EQ(manual, GetParam().manual);
  EXPECT_EQ(nested, !GetParam().manual);
}

// Only Kira in a Human level expects the nested machine. The Rixa row shows that a role differing
// from the level's is not enough to lose manual control.
INSTANTIATE_TEST_SUITE_P(Roles, PlayerMachineTest,
                         ::testing::Values(PlayerCase{Role::Human, Role::Human, true},
                                           PlayerCase{Role::Kira, Role::Kira, true},
                                           PlayerCase{Role::Kira, Role::Human, false},
                                           PlayerCase{Role::Rixa, Role::Human, true}));

}  // namespace
