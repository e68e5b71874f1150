#pragma once
// Sound data: mono 16-bit samples with their rate, shared by every source that plays them.
// The game's clips are synthesised by the game itself at start-up (see AudioClips).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int SAMPLE_RATE = 44100;

  std::string name;
  int sampleRate = SAMPLE_RATE;
  std::vector<int16_t> samples;  // mono

  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// The game's clips by name ("footstep", "gunshot", "win", ...), made on first use and kept for
// the run. An unknown name logs once and gives null.
class AudioClips {
 public:
  static AudioClipRef Get(std::string_view name);
  static const std::vector<std::string_view>& Names();
  // Makes every clip now (at start-up, so the first footstep does not stall a frame).
  static void GenerateAll();
};

}  // namespace engine
