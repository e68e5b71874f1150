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

// How many samples `seconds` of sound take (what a Buffer of that length holds).
size_t SamplesIn(float seconds);

struct Buffer {
  std::vector<float> data;
  explicit Buffer(float seconds) : data(SamplesIn(seconds), 0.0f) {}
  size_t size() const { return data.size(); }
  float seconds() const { return static_cast<float>(data.size()) / AudioClip::SAMPLE_RATE; }
};

// An attack-hold-decay envelope: rises over `attack` seconds, stays full for `hold` seconds,
// then falls exponentially with the time constant `decay`.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.2f;
  float hold = 0;
};

// A slow wobble of a tone's pitch: `depth` is a fraction of the frequency.
struct Vibrato {
  float rateHz = 0;
  float depth = 0;
};

// Adds a tone gliding from `startHz` to `endHz` between `start` and `start + duration`.
void AddTone(Buffer& b, Wave wave, float startHz, float endHz, float start, float duration, float gain,
             Envelope envelope, Vibrato vibrato = {});
// Adds white noise through a one-pole low-pass at `cutoffHz` (deterministic from `seed`).
void AddNoise(Buffer& b, float start, float duration, float gain, Envelope envelope, float cutoffHz, uint32_t seed);
// Adds noise kept between `lowHz` and `highHz` (hats, hisses, crackle).
void AddNoiseBand(Buffer& b, float start, float duration, float gain, Envelope envelope, float lowHz, float highHz,
                  uint32_t seed);
// Multiplies the buffer by a sine tremolo (growls, engines).
void Tremolo(Buffer& b, float rateHz, float depth);
// A one-pole low-pass over the whole buffer (muffles, rounds off a saw).
void LowPass(Buffer& b, float cutoffHz);
// Soft clipping: grit for monsters and blasts.
void Saturate(Buffer& b, float drive);
// Repeats of the buffer `delay` seconds apart, each `feedback` times the last, mixed in at `wet`:
// the room around a voice or a tune.
void Echo(Buffer& b, float delay, float feedback, float wet);
// For a loop of `loopSeconds`: what still rings past the loop's end is laid over its start and
// the buffer is cut to the loop, so it repeats without a click.
void FoldTail(Buffer& b, float loopSeconds);
// Peak-normalises to `peak` and converts to 16-bit samples.
std::vector<int16_t> Finish(const Buffer& b, float peak);

// The frequency of a note `semitones` above (or below) the A at 440 Hz.
float NoteHz(int semitones);

}  // namespace engine::synth
