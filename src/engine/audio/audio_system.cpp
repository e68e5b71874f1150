#include "engine/audio/audio_system.h"

#include "engine/scene_view/active_set.h"

namespace engine {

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
    if (s->device_ >= 0) backend_->StopVoice(s->device_);
    s->device_ = -1;
    for (AudioSource::Voice& v : s->oneShots_) {
      if (v.device >= 0) backend_->StopVoice(v.device);
      v.device = -1;
    }
  }
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  for (AudioSource* s : ActiveSet<AudioSource>::All()) {
    if (&s->gameObject().engine() == &engine_ && s->playing_ && s->loop && s->clip) {
      s->device_ = backend_->StartVoice(s->clip, true);
    }
  }
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) { groupVolumes_[static_cast<int>(group)] = Clamp01(volume); }

void AudioSystem::LateUpdate(float) {
  const AudioListener* listener = AudioListener::Current(engine_);
  for (const AudioSource* s : ActiveSet<AudioSource>::All()) {
    if (&s->gameObject().engine() != &engine_) continue;
    const float volume = s->EffectiveVolume(groupVolume(s->group));
    const float angle = s->PanAngle();
    float distance = 0;
    if (listener && s->spatialBlend > 0) {
      distance = Clamp01(Distance(listener->transform().position(), s->transform().position()) / s->maxDistance) *
                 s->spatialBlend;
    }
    if (s->device_ >= 0) backend_->MixVoice(s->device_, volume, angle, distance);
    for (const AudioSource::Voice& v : s->oneShots_) {
      if (v.device >= 0) backend_->MixVoice(v.device, Clamp01(volume * v.volumeScale), angle, distance);
    }
  }
}

}  // namespace engine
