/*
 * Turns one shared 128-bit state into integers, floats and points in or on circles and spheres.
 * InitState spreads the seed over the state, and every draw then goes through NextUInt, so an
 * added or dropped draw shifts all the results after it.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::State& Random::state() {
  static State s;
  return s;
}

void Random::InitState(uint64_t seed) {
  State& st = state();
  st.seed = seed;
  uint64_t x = seed;
  // SplitMix advances x and maps different inputs to different outputs, so both words cannot be
  // zero, a state the generator would never leave.
  st.s[0] = SplitMix(x);
  st.s[1] = SplitMix(x);
}

uint32_t Random::NextUInt() {
  // xoroshiro128+: small, fast and the same on every platform.
  State& st = state();
  const uint64_t s0 = st.s[0];
  uint64_t s1 = st.s[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  st.s[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  st.s[1] = Rotl(s1, 37);
  // The upper half is taken because the lowest bits of this generator are its weakest.
  return static_cast<uint32_t>(result >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Scales the draw without a modulo: for Range(10, 16) the span is 6, and a draw of 0x80000000
  // picks 3, giving 13.
  const uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

// A float holds 24 bits exactly, and dividing by 16777215 lets the largest draw reach 1.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
  const float angle = Range(0.0f, 6.2831853f);
  // Area grows with the radius squared, so without the root points would crowd the centre; 0.25
  // gives radius 0.5.
  const float radius = std::sqrt(value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::onUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
