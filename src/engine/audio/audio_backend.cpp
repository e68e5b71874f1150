/*
 * Splits a mix into speaker gains and logs voices for the silent device. Ids count up from 0 and
 * pick a ring slot by remainder, and stopping, mixing and lookups go through Record, which turns
 * away ids the ring no longer holds.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/math.h"

namespace engine {

StereoGains GainsOf(const VoiceMix& mix) {
  const float pan = std::clamp(mix.pan, -1.0f, 1.0f);
  // Pan 0 gives pi/4, where both gains are about 0.707 of the volume.
  const float angle = (pan + 1) * std::numbers::pi_v<float> * 0.25f;  // 0 hard left .. pi/2 hard right
  const float volume = Clamp01(mix.volume);
  return {volume * std::cos(angle), volume * std::sin(angle)};
}

int SilentAudioBackend::StartVoice(const AudioClipRef& clip, bool loop) {
  if (!clip) return -1;
  PlayedVoice& slot = ring_[static_cast<size_t>(nextId_ % RECORD_SIZE)];
  slot.id = nextId_;
  slot.clip = clip;
  slot.loop = loop;
  slot.stopped = false;
  slot.mixed = false;
  slot.mix = VoiceMix{};
  return nextId_++;
}

SilentAudioBackend::PlayedVoice* SilentAudioBackend::Record(int voice) {
  // After 300 starts, ids 44 to 299 are held; id 43 is refused because 299 now sits in its slot.
  if (voice < 0 || voice >= nextId_ || voice < nextId_ - RECORD_SIZE) return nullptr;
  return &ring_[static_cast<size_t>(voice % RECORD_SIZE)];
}

const SilentAudioBackend::PlayedVoice* SilentAudioBackend::Find(int voice) const {
  return const_cast<SilentAudioBackend*>(this)->Record(voice);
}

const SilentAudioBackend::PlayedVoice* SilentAudioBackend::Last(std::string_view clip) const {
  for (int id = nextId_ - 1; id >= 0 && id >= nextId_ - RECORD_SIZE; --id) {
    const PlayedVoice* v = Find(id);
    if (v->clip->name == clip) return v;
  }
  return nullptr;
}

void SilentAudioBackend::StopVoice(int voice) {
  if (PlayedVoice* v = Record(voice)) v->stopped = true;
}

void SilentAudioBackend::MixVoice(int voice, const VoiceMix& mix) {
  if (PlayedVoice* v = Record(voice)) v->mix = mix, v->mixed = true;
}

}  // namespace engine
