#pragma once
// Building blocks for the synthesised sounds: oscillators, noise, envelopes and a one-pole
// filter, writing into a float buffer that is converted to 16-bit at the end. Everything is a
// pure function of its arguments, so the clips are the same on every run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

enum class Wave { Sine, Square, Saw, Triangle };

struct Buffer {
  std::vector<float> data;
  explicit Buffer(float seconds) : data(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE), 0.0f) {}
  size_t size() const { return data.size(); }
  float seconds() const { return static_cast<float>(data.size()) / AudioClip::SAMPLE_RATE; }
};

// An attack-decay envelope: rises over `attack` seconds, then falls exponentially with the
// given time constant.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.2f;
  float At(float t) const;
};

// Adds a tone gliding from `startHz` to `endHz` between `start` and `start + duration`.
void AddTone(Buffer& b, Wave wave, float startHz, float endHz, float start, float duration, float gain,
             Envelope envelope);
// Adds white noise through a one-pole low-pass at `cutoffHz` (deterministic from `seed`).
void AddNoise(Buffer& b, float start, float duration, float gain, Envelope envelope, float cutoffHz, uint32_t seed);
// Multiplies a span by a sine tremolo (growls, engines).
void Tremolo(Buffer& b, float rateHz, float depth);
// Peak-normalises to `peak` and converts.
AudioClip Finish(std::string name, const Buffer& b, float peak);

}  // namespace engine::synth
