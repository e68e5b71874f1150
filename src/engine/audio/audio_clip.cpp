/*
 * Holds a clip's samples, given at once or made by the first call to samples(), where other
 * threads calling meanwhile wait for that one run.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> samples)
    : name(std::move(clipName)), count_(samples.size()), samples_(std::move(samples)) {
  // Uses up the flag, so samples() never calls the empty maker_, which would throw.
  std::call_once(made_, [] {});
}

AudioClip::AudioClip(std::string clipName, size_t sampleCount, Maker maker)
    : name(std::move(clipName)), count_(sampleCount), maker_(std::move(maker)) {}

const std::vector<int16_t>& AudioClip::samples() const {
  std::call_once(made_, [this] {
    samples_ = maker_();
    maker_ = nullptr;
    // The length was promised before the samples existed; playback timing relies on it.
    if (samples_.size() != count_) {
      Log::Problem("AudioClip '" + name + "': made " + std::to_string(samples_.size()) + " samples, not " +
                   std::to_string(count_));
      // Cuts the excess or pads with silence.
      samples_.resize(count_, 0);
    }
  });
  return samples_;
}

}  // namespace engine
