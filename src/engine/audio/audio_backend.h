#pragma once
// The sound device behind the audio system. The silent backend is used headless: it plays
// nothing, and sources keep their own time, so game logic sees no difference.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; returns its id, or -1 when nothing will sound.
  virtual int StartVoice(const AudioClipRef& clip, bool loop) = 0;
  virtual void StopVoice(int voice) = 0;
  // Volume 0..1; angle in degrees clockwise from ahead; distance 0 (near) .. 1 (far).
  virtual void MixVoice(int voice, float volume, float angle, float distance) = 0;
  virtual const char* name() const = 0;
};

class SilentAudioBackend final : public AudioBackend {
 public:
  int StartVoice(const AudioClipRef&, bool) override { return -1; }
  void StopVoice(int) override {}
  void MixVoice(int, float, float, float) override {}
  const char* name() const override { return "silent"; }
};

// The desktop's speakers through SDL_mixer. Null (with `error` set) when no device opens.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string& error);

}  // namespace engine
