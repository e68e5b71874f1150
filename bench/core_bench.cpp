// Costs of the core framework's per-frame work: one frame of a state machine's three passes,
// and one invoke of a hub channel.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/event_channel.h"
#include "core/fsm.h"

namespace {

class TickAction : public hh::FSMAction {
 public:
  using FSMAction::FSMAction;
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
  void OnLateUpdate() override { ++ticks; }
  void OnFixedUpdate() override { ++ticks; }
};

// A game-state machine in a match: the current state carries five actions.
void BM_FsmFrame(benchmark::State& state) {
  hh::FSM fsm("Game FSM");
  hh::FSMState& inGame = *fsm.AddState(3);
  std::vector<std::shared_ptr<TickAction>> actions;
  for (int i = 0; i < 5; ++i) {
    actions.push_back(std::make_shared<TickAction>(inGame));
    inGame.AddAction(actions.back());
  }
  fsm.Start(3);
  for (auto _ : state) {
    fsm.Update();
    fsm.LateUpdate();
    fsm.FixedUpdate();
  }
  benchmark::DoNotOptimize(actions.front()->ticks);
}
BENCHMARK(BM_FsmFrame);

// A combat-sized channel: four run-time listeners and one from the scene.
void BM_EventInvoke(benchmark::State& state) {
  hh::EventChannel<int, int> channel;
  int sum = 0;
  for (int i = 0; i < 4; ++i) channel.AddListener([&sum](int a, int b) { sum += a + b; });
  channel.AddPersistentListener([&sum](int a, int) { sum += a; });
  for (auto _ : state) channel.Invoke(1, 2);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventInvoke);

}  // namespace
