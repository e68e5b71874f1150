#pragma once
// Frame time of the running engine. Read it through the static accessors; the engine advances
// it once per frame (and reports the fixed step inside FixedUpdate).

#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

class Time {
 public:
  // Inside FixedUpdate this is the fixed step, as the physics sees it.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static int64_t frameCount();
  static float fixedDeltaTime();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

 private:
  static TimeState& state();
};

}  // namespace engine
