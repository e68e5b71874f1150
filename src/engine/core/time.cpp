/*
 * Forwards each static call to the TimeState of the current engine, so nothing is cached here and
 * a setter shows in the next read.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

TimeState& Time::state() { return Engine::Current().time(); }

float Time::deltaTime() {
  const TimeState& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::timeScale() { return state().timeScale; }
// Negative scales are raised to 0, so -1 pauses scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { state().timeScale = std::max(scale, 0.0f); }
// Narrowed from the double total, so steps get coarser as the run grows longer.
float Time::time() { return static_cast<float>(state().time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
int64_t Time::frameCount() { return state().frameCount; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }

}  // namespace engine
