#pragma once
// The one random generator of the game. Seeded once (--seed) so that a seed replays a match;
// nothing in the game logic draws randomness from anywhere else.

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  static uint64_t seed() { return state().seed; }

  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static uint32_t NextUInt();

 private:
  struct State {
    uint64_t seed = 0;
    uint64_t s[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
  };
  static State& state();
};

}  // namespace engine
