#pragma once
// Where a frame's time goes, summed over the frames since the last Reset: the component passes
// and each engine system (physics, navigation, audio, ...). Off unless asked for, so a normal
// frame pays nothing for it.

#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct FrameProfile {
  struct Slot {
    std::string name;
    double seconds = 0;
  };

  bool enabled = false;
  int frames = 0;
  double fixedComponents = 0;   // FixedUpdate hooks
  double updateComponents = 0;  // Update hooks: the game logic
  double lateComponents = 0;    // LateUpdate hooks
  double routinesAndTweens = 0;
  double bookkeeping = 0;       // clocks, main-thread queue, scene loads, starts, destruction
  std::vector<Slot> systems;    // in the order the systems were added

  void Reset() {
    frames = 0;
    fixedComponents = updateComponents = lateComponents = routinesAndTweens = bookkeeping = 0;
    for (Slot& s : systems) s.seconds = 0;
  }
};

// Adds the time of `work` to `slot` when profiling, and just runs it otherwise.
template <class Work>
void Timed(bool enabled, double& slot, Work&& work) {
  if (!enabled) {
    work();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  work();
  slot += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
