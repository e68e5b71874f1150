/*
 * Owns the sound device and keeps it in step with the active sources. Each settings change, and
 * each late update, ends in Remix, which recomputes every source's mix and sends it to the voices
 * that have a device id. The active set may hold sources of several engines, so each pass skips
 * those that are not this engine's.
 */
#include "engine/audio/audio_system.h"

#include "engine/scene_view/active_set.h"

namespace engine {

// A null backend becomes the silent one, so backend_ can be used without a check.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  if (AudioSystem* existing = engine.GetSystem<AudioSystem>()) {
    existing->SetBackend(std::move(backend));
    return *existing;
  }
  return engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(backend)));
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  for (AudioSource* s : ActiveSet<AudioSource>::All()) {
    if (&s->gameObject().engine() != &engine_) continue;
    // Voice ids belong to the device that gave them, so they are stopped and cleared while the old
    // device still exists.
    if (s->device_ >= 0) backend_->StopVoice(s->device_);
    s->device_ = -1;
    for (AudioSource::Voice& v : s->oneShots_) {
      if (v.device >= 0) backend_->StopVoice(v.device);
      v.device = -1;
    }
  }
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  for (AudioSource* s : ActiveSet<AudioSource>::All()) {
    // Only loops restart. One-shots and unlooped clips finish on their own clocks, unheard.
    if (&s->gameObject().engine() == &engine_ && s->playing_ && s->loop && s->clip) {
      s->device_ = backend_->StartVoice(s->clip, true);
    }
  }
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes_[static_cast<int>(group)] = Clamp01(volume);
  Remix();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = Clamp01(volume);
  Remix();
}

void AudioSystem::SetMuteWhenUnfocused(bool mute) {
  muteWhenUnfocused_ = mute;
  Remix();
}

void AudioSystem::SetFocused(bool focused) {
  focused_ = focused;
  Remix();
}

float AudioSystem::EffectiveGroupVolume(AudioGroup group) const {
  if (muteWhenUnfocused_ && !focused_) return 0;
  // Master 0.5 and group 0.4 give 0.2.
  return masterVolume_ * groupVolume(group);
}

void AudioSystem::Remix() {
  for (const AudioSource* s : ActiveSet<AudioSource>::All()) {
    if (&s->gameObject().engine() != &engine_) continue;
    const VoiceMix mix = s->Mix(EffectiveGroupVolume(s->group));
    if (s->device_ >= 0) backend_->MixVoice(s->device_, mix);
    for (const AudioSource::Voice& v : s->oneShots_) {
      // One-shots share the source's mix and pan. The clamp is needed because volumeScale may
      // exceed 1: 0.6 scaled by 2 is sent as 1.
      if (v.device >= 0) backend_->MixVoice(v.device, {Clamp01(mix.volume * v.volumeScale), mix.pan});
    }
  }
}

}  // namespace engine
