#pragma once
// The sound device behind the audio system. The audio system works out, late in each frame,
// how loud every voice is and where it sits between the two speakers; a device only applies
// that. The silent device, used headless and in tests, plays nothing but keeps a record of what
// it was asked to play and at which gains, so sources keep their own time and game logic sees
// no difference.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// How one voice sounds this frame: its loudness after every volume and the distance, and its
// place from hard left (-1) through the middle (0) to hard right (1).
struct VoiceMix {
  float volume = 1;
  float pan = 0;
};

// The two speakers' gains of a mix, with constant power across the pan (a sound moving round
// the listener keeps its loudness): left² + right² = volume².
struct StereoGains {
  float left = 1;
  float right = 1;
};
StereoGains GainsOf(const VoiceMix& mix);

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; returns its id, or -1 when nothing will sound.
  virtual int StartVoice(const AudioClipRef& clip, bool loop) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void MixVoice(int voice, const VoiceMix& mix) = 0;
  virtual const char* name() const = 0;
};

class SilentAudioBackend final : public AudioBackend {
 public:
  // The last voices started are remembered in a ring, the oldest overwritten first, so a run
  // of any length keeps a bounded record and playing a sound allocates nothing.
  static constexpr int RECORD_SIZE = 256;

  struct PlayedVoice {
    int id = -1;
    AudioClipRef clip;
    bool loop = false;
    bool stopped = false;
    bool mixed = false;  // a mix has been set since it started
    VoiceMix mix;
    const std::string& clipName() const { return clip->name; }
  };

  SilentAudioBackend() : ring_(RECORD_SIZE) {}
  int StartVoice(const AudioClipRef& clip, bool loop) override;
  void StopVoice(int voice) override;
  void MixVoice(int voice, const VoiceMix& mix) override;
  const char* name() const override { return "silent"; }

  // The voice of that id, or null once the ring has moved past it.
  const PlayedVoice* Find(int voice) const;
  // The voice started last, or null.
  const PlayedVoice* Latest() const { return Find(nextId_ - 1); }
  // The latest remembered voice of the clip, or null.
  const PlayedVoice* Last(std::string_view clip) const;
  // Voices started since the device was made.
  int startedCount() const { return nextId_; }

 private:
  PlayedVoice* Record(int voice);

  std::vector<PlayedVoice> ring_;
  int nextId_ = 0;
};

// The desktop's speakers through SDL_mixer. Null (with `error` set) when no device opens.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string& error);

}  // namespace engine
