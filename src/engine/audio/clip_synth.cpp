#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {
constexpr float TWO_PI = 6.28318530718f;

float Oscillator(Wave wave, float phase) {  // phase in cycles
  const float f = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(TWO_PI * f);
    case Wave::Square: return f < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2 * f - 1;
    case Wave::Triangle: return 1 - 4 * std::abs(f - 0.5f);
  }
  return 0;
}

size_t Index(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * AudioClip::SAMPLE_RATE); }
}  // namespace

float Envelope::At(float t) const {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / std::max(decay, 1e-4f));
}

void AddTone(Buffer& b, Wave wave, float startHz, float endHz, float start, float duration, float gain,
             Envelope envelope) {
  const size_t first = Index(start), last = std::min(b.size(), Index(start + duration));
  double phase = 0;
  for (size_t i = first; i < last; ++i) {
    const float t = static_cast<float>(i - first) / AudioClip::SAMPLE_RATE;
    const float hz = startHz + (endHz - startHz) * (t / duration);
    phase += hz / AudioClip::SAMPLE_RATE;
    b.data[i] += gain * envelope.At(t) * Oscillator(wave, static_cast<float>(phase));
  }
}

void AddNoise(Buffer& b, float start, float duration, float gain, Envelope envelope, float cutoffHz, uint32_t seed) {
  const size_t first = Index(start), last = std::min(b.size(), Index(start + duration));
  const float alpha = 1 - std::exp(-TWO_PI * cutoffHz / AudioClip::SAMPLE_RATE);
  uint32_t state = seed * 2654435761u + 1;
  float low = 0;
  for (size_t i = first; i < last; ++i) {
    state = state * 1664525u + 1013904223u;  // a plain LCG is plenty for a noise burst
    const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1;
    low += alpha * (white - low);
    const float t = static_cast<float>(i - first) / AudioClip::SAMPLE_RATE;
    b.data[i] += gain * envelope.At(t) * low;
  }
}

void Tremolo(Buffer& b, float rateHz, float depth) {
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
    b.data[i] *= 1 - depth * 0.5f * (1 + std::sin(TWO_PI * rateHz * t));
  }
}

AudioClip Finish(std::string name, const Buffer& b, float peak) {
  float loudest = 0;
  for (float s : b.data) loudest = std::max(loudest, std::abs(s));
  const float gain = loudest > 0 ? peak / loudest : 0;
  AudioClip clip;
  clip.name = std::move(name);
  clip.samples.resize(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(b.data[i] * gain, -1.0f, 1.0f) * 32767));
  }
  return clip;
}

}  // namespace engine::synth
