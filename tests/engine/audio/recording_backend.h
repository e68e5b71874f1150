#pragma once
// A sound device that remembers what it was told: which clips started, looping or not, which
// stopped, and the last volume and place each voice was mixed at. The record must outlive the
// engine: its sources stop their voices when they go.

#include <map>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace testing_support {

class RecordingBackend final : public engine::AudioBackend {
 public:
  struct Voice {
    std::string clip;
    bool loop = false;
    bool stopped = false;
    float volume = -1, angle = 0, distance = 0;
  };
  std::map<int, Voice>* voices;
  explicit RecordingBackend(std::map<int, Voice>& v) : voices(&v) {}
  int StartVoice(const engine::AudioClipRef& clip, bool loop) override {
    const int id = static_cast<int>(voices->size());
    (*voices)[id] = Voice{clip->name, loop};
    return id;
  }
  void StopVoice(int voice) override { (*voices)[voice].stopped = true; }
  void MixVoice(int voice, float volume, float angle, float distance) override {
    Voice& v = (*voices)[voice];
    v.volume = volume, v.angle = angle, v.distance = distance;
  }
  const char* name() const override { return "recording"; }
};

}  // namespace testing_support
