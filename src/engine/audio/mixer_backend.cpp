// The SDL_mixer device. Clips become stereo chunks once, on first play; a voice id carries the
// channel and that channel's play count, so stopping a voice that has already ended never
// silences whatever plays on the reused channel now.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int CHANNELS = 32;
constexpr int GENERATION_SHIFT = 8;

class MixerAudioBackend final : public AudioBackend {
 public:
  MixerAudioBackend() : generations_(CHANNELS, 0) { Mix_AllocateChannels(CHANNELS); }
  ~MixerAudioBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int StartVoice(const AudioClipRef& clip, bool loop) override {
    Mix_Chunk* chunk = clip ? ChunkFor(clip) : nullptr;
    if (!chunk) return -1;
    // Silent until the frame's mix says how loud it is here (a far sound must not blip), so the
    // channel is set before it starts.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= CHANNELS) return -1;  // every channel busy: this sound is dropped
    Mix_Volume(channel, 0);
    Mix_SetPanning(channel, 255, 255);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return -1;
    const int generation = ++generations_[static_cast<size_t>(channel)] & 0x7FFFFF;
    return generation << GENERATION_SHIFT | channel;
  }

  void StopVoice(int voice) override {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
  }

  // The louder speaker's gain is the channel's volume (128 steps); the panning effect only
  // carries the balance, so quiet far sounds keep their place between the speakers.
  void MixVoice(int voice, const VoiceMix& mix) override {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    const StereoGains gains = GainsOf(mix);
    const float louder = std::max(gains.left, gains.right);
    Mix_Volume(channel, static_cast<int>(louder * MIX_MAX_VOLUME + 0.5f));
    if (louder <= 0) return;
    Mix_SetPanning(channel, static_cast<Uint8>(gains.left / louder * 255 + 0.5f),
                   static_cast<Uint8>(gains.right / louder * 255 + 0.5f));
  }

  const char* name() const override { return "SDL_mixer"; }

 private:
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;  // tells a clip apart from a later one at its address
    std::vector<int16_t> stereo;          // the chunk points into this; it lives as long
    Mix_Chunk* chunk = nullptr;
  };

  int ChannelOf(int voice) const {
    const int channel = voice & ((1 << GENERATION_SHIFT) - 1);
    if (voice < 0 || channel >= CHANNELS) return -1;
    const int generation = voice >> GENERATION_SHIFT;
    return (generations_[static_cast<size_t>(channel)] & 0x7FFFFF) == generation ? channel : -1;
  }

  Mix_Chunk* ChunkFor(const AudioClipRef& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    const std::vector<int16_t>& samples = clip->samples();
    if (samples.empty() || clip->sampleRate != AudioClip::SAMPLE_RATE) return nullptr;
    Chunk& c = chunks_[clip.get()];
    if (c.chunk) {
      for (int channel = 0; channel < CHANNELS; ++channel) {
        if (Mix_GetChunk(channel) == c.chunk) Mix_HaltChannel(channel);
      }
      Mix_FreeChunk(c.chunk);
    }
    c.clip = clip;
    c.stereo.assign(samples.size() * 2, 0);
    for (size_t i = 0; i < samples.size(); ++i) c.stereo[2 * i] = c.stereo[2 * i + 1] = samples[i];
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.stereo.data()), static_cast<Uint32>(c.stereo.size() * 2));
    return c.chunk;
  }

  std::map<const AudioClip*, Chunk> chunks_;
  std::vector<int> generations_;
};
}  // namespace

std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerAudioBackend>();
}

}  // namespace engine
