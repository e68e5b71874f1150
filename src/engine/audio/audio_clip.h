#pragma once
// Sound data: mono 16-bit samples with their rate, shared by every source that plays them.
// The game's clips are synthesised by the game itself (see AudioClips).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A long clip (a music loop) may be deferred: its length is known at once, its samples are made
// the first time a device asks for them, so a run with no speakers never makes them at all.
class AudioClip {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  using Maker = std::function<std::vector<int16_t>()>;

  AudioClip(std::string name, std::vector<int16_t> samples);
  AudioClip(std::string name, size_t sampleCount, Maker maker);

  const std::string name;
  const int sampleRate = SAMPLE_RATE;

  size_t sampleCount() const { return count_; }
  float length() const { return static_cast<float>(count_) / static_cast<float>(sampleRate); }
  // Mono samples (made now if the clip was deferred).
  const std::vector<int16_t>& samples() const;

 private:
  size_t count_;
  mutable Maker maker_;
  mutable std::once_flag made_;
  mutable std::vector<int16_t> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// The game's clips by name ("footstep", "gunshot", "win", ...): synthesised by the game itself,
// or, for recorded lines, read from the content's sounds folder. Made on first use and kept for
// the run. An unknown name, or a recording that cannot be read, logs once and gives null.
class AudioClips {
 public:
  static AudioClipRef Get(std::string_view name);
  // Whether Get would find a sound of that name (without making it).
  static bool Has(std::string_view name);
  static const std::vector<std::string_view>& SynthesisedNames();
  // Makes every synthesised clip now (at start-up, so the first footstep does not stall a frame).
  static void GenerateAll();
};

}  // namespace engine
