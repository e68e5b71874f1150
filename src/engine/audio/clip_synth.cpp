/*
 * Builds sounds as float samples and turns them into 16-bit audio. The Add functions mix tones or
 * filtered noise into a buffer on top of what is there, each shaped by an EnvelopeWalk, so layers
 * may be added in any order. The effects then rework the whole buffer, so they touch only what was
 * added before them. Finish comes last and scales to the wanted peak, which is why levels may pass
 * 1 until then. Noise is seeded by the caller, so a recipe gives the same result on each run.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

// Negative times count as 0 and fractions of a sample are dropped.
size_t SamplesIn(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * AudioClip::SAMPLE_RATE); }

namespace {
constexpr float TWO_PI = 6.28318530718f;

float Oscillator(Wave wave, float f) {  // f: where in the cycle, 0..1
  switch (wave) {
    case Wave::Sine: return std::sin(TWO_PI * f);
    case Wave::Square: return f < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2 * f - 1;
    case Wave::Triangle: return 1 - 4 * std::abs(f - 0.5f);
  }
  return 0;
}

}  // namespace

namespace {
// An envelope walked sample by sample: the decay is a running product rather than an exp per
// sample, and the walk says when what is left can no longer be heard (below -80 dB).
class EnvelopeWalk {
 public:
  // The decay is the time to fall to 1/e. Its floor avoids a division by zero.
  explicit EnvelopeWalk(const Envelope& e)
      : attack_(static_cast<size_t>(e.attack * AudioClip::SAMPLE_RATE)),
        holdEnd_(attack_ + static_cast<size_t>(e.hold * AudioClip::SAMPLE_RATE)),
        factor_(std::exp(-1.0f / (std::max(e.decay, 1e-4f) * AudioClip::SAMPLE_RATE))) {}
  // With no attack the first test never holds, so nothing is divided by zero.
  float Next() {
    const size_t k = sample_++;
    if (k < attack_) return static_cast<float>(k) / static_cast<float>(attack_);
    if (k < holdEnd_) return 1;
    const float v = level_;
    level_ *= factor_;
    return v;
  }
  // Reached about 9.2 decay times after the hold, so a 0.1 s decay ends after 0.92 s.
  bool Silent() const { return sample_ > holdEnd_ && level_ < 1e-4f; }

 private:
  // Keep attack_ declared before holdEnd_, which is initialised from it.
  size_t attack_, holdEnd_;
  float factor_;
  float level_ = 1;
  size_t sample_ = 0;
};
}  // namespace

void AddTone(Buffer& b, Wave wave, float startHz, float endHz, float start, float duration, float gain,
             Envelope envelope, Vibrato vibrato) {
  const size_t first = SamplesIn(start), last = std::min(b.size(), SamplesIn(start + duration));
  EnvelopeWalk shape(envelope);
  const float step = 1.0f / AudioClip::SAMPLE_RATE;
  // The pitch moves in a straight line in Hz; the lower limit guards against a zero duration.
  const float glide = (endHz - startHz) / std::max(duration, step) * step;  // Hz per sample
  float hz = startHz, cycle = 0;
  for (size_t i = first; i < last && !shape.Silent(); ++i) {
    float now = hz;
    if (vibrato.depth > 0) {
      now *= 1 + vibrato.depth * std::sin(TWO_PI * vibrato.rateHz * static_cast<float>(i - first) * step);
    }
    // Adding up the phase keeps the wave unbroken while the pitch changes. Wrapping holds it in
    // the 0..1 that Oscillator expects.
    cycle += now * step;
    cycle -= std::floor(cycle);
    hz += glide;
    b.data[i] += gain * shape.Next() * Oscillator(wave, cycle);
  }
}

namespace {
// White noise, deterministic from the seed; a plain LCG is plenty for a noise burst.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to -1 up to just under 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1;
  }
};

// The share of the gap to the input that a one-pole filter closes per sample.
float PoleOf(float cutoffHz) { return 1 - std::exp(-TWO_PI * cutoffHz / AudioClip::SAMPLE_RATE); }
}  // namespace

void AddNoise(Buffer& b, float start, float duration, float gain, Envelope envelope, float cutoffHz, uint32_t seed) {
  AddNoiseBand(b, start, duration, gain, envelope, 0, cutoffHz, seed);
}

void AddNoiseBand(Buffer& b, float start, float duration, float gain, Envelope envelope, float lowHz, float highHz,
                  uint32_t seed) {
  const size_t first = SamplesIn(start), last = std::min(b.size(), SamplesIn(start + duration));
  const float high = PoleOf(highHz), low = lowHz > 0 ? PoleOf(lowHz) : 0;
  Noise noise(seed);
  EnvelopeWalk shape(envelope);
  float belowHigh = 0, belowLow = 0;
  for (size_t i = first; i < last && !shape.Silent(); ++i) {
    const float white = noise.Next();
    belowHigh += high * (white - belowHigh);
    // Subtracting a second, lower low pass leaves the band between. With lowHz at 0 this stays 0
    // and nothing is removed.
    belowLow += low * (belowHigh - belowLow);
    b.data[i] += gain * shape.Next() * (belowHigh - belowLow);
  }
}

// The gain swings between 1 and 1 - depth: a depth of 0.4 gives 1 to 0.6.
void Tremolo(Buffer& b, float rateHz, float depth) {
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / AudioClip::SAMPLE_RATE;
    b.data[i] *= 1 - depth * 0.5f * (1 + std::sin(TWO_PI * rateHz * t));
  }
}

void LowPass(Buffer& b, float cutoffHz) {
  const float pole = PoleOf(cutoffHz);
  float state = 0;
  for (float& s : b.data) s = state += pole * (s - state);
}

// Dividing by tanh(drive) keeps an input of 1 at 1; drive must not be 0.
void Saturate(Buffer& b, float drive) {
  const float norm = std::tanh(drive);
  for (float& s : b.data) s = std::tanh(s * drive) / norm;
}

void Echo(Buffer& b, float delay, float feedback, float wet) {
  const size_t lag = SamplesIn(delay);
  if (lag == 0 || lag >= b.size()) return;
  std::vector<float> echoes(b.size(), 0.0f);
  // Reading earlier echoes as well as the dry sound makes each repeat feed the next.
  for (size_t i = lag; i < b.size(); ++i) echoes[i] = feedback * (b.data[i - lag] + echoes[i - lag]);
  for (size_t i = 0; i < b.size(); ++i) b.data[i] += wet * echoes[i];
}

void FoldTail(Buffer& b, float loopSeconds) {
  const size_t loop = std::min(b.size(), SamplesIn(loopSeconds));
  if (loop == 0) return;
  // The modulo also wraps tails longer than the loop. With a loop of 100 samples, sample 105 lands
  // on 5.
  for (size_t i = loop; i < b.size(); ++i) b.data[i % loop] += b.data[i];
  b.data.resize(loop);
}

float NoteHz(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

std::vector<int16_t> Finish(const Buffer& b, float peak) {
  float loudest = 0;
  for (float v : b.data) loudest = std::max(loudest, std::abs(v));
  // A silent buffer gets gain 0 instead of a division by zero.
  const float gain = loudest > 0 ? peak / loudest : 0;
  std::vector<int16_t> samples(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lround(std::clamp(b.data[i] * gain, -1.0f, 1.0f) * 32767));
  }
  return samples;
}

}  // namespace engine::synth
