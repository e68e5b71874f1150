#pragma once
// Driving the engine's frames in platform tests: the services deliver on the main thread from
// the engine's frame, so tests step frames of simulated time until something has happened.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/engine.h"

namespace testing_support {

constexpr float FRAME = 1.0f / 60.0f;

// Steps frames until `seconds` of simulated time have passed.
inline void RunFor(engine::Engine& engine, float seconds) {
  for (float t = 0; t < seconds - 1e-4f; t += FRAME) engine.Step(FRAME);
}

// Steps frames until `done()` holds; gives up after `limitSeconds` of simulated time. Returns
// whether it held.
inline bool RunUntil(engine::Engine& engine, const std::function<bool()>& done, float limitSeconds) {
  for (float t = 0; t < limitSeconds; t += FRAME) {
    if (done()) return true;
    engine.Step(FRAME);
  }
  return done();
}

// For work finishing on another thread: steps frames (with a short real pause each) until
// `done()` holds or `limit` of real time has passed. The limit only keeps a broken build from
// hanging; nothing is measured.
inline bool PumpUntil(engine::Engine& engine, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    engine.Step(FRAME);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support
