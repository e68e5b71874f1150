#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene_view/active_set.h"

namespace engine {

namespace {
AudioBackend* Device(const Component& c) {
  AudioSystem* system = c.gameObject().engine().GetSystem<AudioSystem>();
  return system ? &system->backend() : nullptr;
}

ComponentReaderRegistration sourceReader("AudioSource", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  AudioSource& s = object.AddComponent<AudioSource>();
  const std::string clip = ctx.String(object, fields, "clip", "");
  if (!clip.empty()) {
    s.clip = AudioClips::Get(clip);
    if (!s.clip) ctx.Error(object, "clip", "no clip named '" + clip + "'");
  }
  s.volume = ctx.Float(object, fields, "volume", s.volume);
  s.pitch = ctx.Float(object, fields, "pitch", s.pitch);
  s.loop = ctx.Bool(object, fields, "loop", s.loop);
  s.mute = ctx.Bool(object, fields, "mute", s.mute);
  s.playOnAwake = ctx.Bool(object, fields, "playOnAwake", s.playOnAwake);
  s.spatialBlend = ctx.Float(object, fields, "spatialBlend", s.spatialBlend);
  s.minDistance = ctx.Float(object, fields, "minDistance", s.minDistance);
  s.maxDistance = ctx.Float(object, fields, "maxDistance", s.maxDistance);
  s.group = ctx.Bool(object, fields, "music", false) ? AudioGroup::Music : AudioGroup::Sfx;
  if (s.minDistance <= 0 || s.maxDistance <= s.minDistance) ctx.Error(object, "minDistance", "needs 0 < min < max");
});

ComponentReaderRegistration listenerReader("AudioListener", [](GameObject& object, const Json&, LoadContext&) {
  object.AddComponent<AudioListener>();
});
}  // namespace

int AudioSource::StartVoice(const AudioClipRef& c, bool looping) {
  AudioBackend* device = Device(*this);
  return device ? device->StartVoice(c, looping) : -1;
}

void AudioSource::StopVoice(Voice& voice) {
  if (voice.device >= 0) {
    if (AudioBackend* device = Device(*this)) device->StopVoice(voice.device);
  }
  voice = Voice{};
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource on '" + name() + "': Play with no clip");
    return;
  }
  if (!isActiveAndEnabled()) return;
  if (device_ >= 0) {
    if (AudioBackend* device = Device(*this)) device->StopVoice(device_);
  }
  playing_ = true;
  time_ = 0;
  device_ = StartVoice(clip, loop);
}

void AudioSource::Stop() {
  if (device_ >= 0) {
    if (AudioBackend* device = Device(*this)) device->StopVoice(device_);
  }
  device_ = -1;
  playing_ = false;
  time_ = 0;
  for (Voice& v : oneShots_) StopVoice(v);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  // When every slot sounds, the oldest one-shot gives way.
  Voice* slot = &oneShots_[0];
  for (Voice& v : oneShots_) {
    if (!v.clip) {
      slot = &v;
      break;
    }
    if (v.time > slot->time) slot = &v;
  }
  StopVoice(*slot);
  slot->clip = oneShot;
  slot->volumeScale = volumeScale;
  slot->device = StartVoice(oneShot, false);
}

bool AudioSource::isPlaying() const {
  return playing_ || std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.clip != nullptr; });
}

void AudioSource::Advance(float dt) {
  if (playing_ && clip) {
    time_ += dt * std::max(pitch, 0.0f);
    const float length = clip->length();
    if (loop && length > 0) {
      while (time_ >= length) time_ -= length;
    } else if (time_ >= length) {
      Stop();
    }
  }
  for (Voice& v : oneShots_) {
    if (!v.clip) continue;
    v.time += dt * std::max(pitch, 0.0f);
    if (v.time >= v.clip->length()) StopVoice(v);
  }
}

float AudioSource::EffectiveVolume(float groupVolume) const {
  if (mute) return 0;
  float attenuation = 1;
  if (spatialBlend > 0) {
    const AudioListener* listener = AudioListener::Current(gameObject().engine());
    if (listener) {
      const float d = Distance(listener->transform().position(), transform().position());
      const float falloff = Clamp01((maxDistance - d) / std::max(maxDistance - minDistance, 1e-3f));
      attenuation = Lerp(1.0f, falloff, spatialBlend);
    }
  }
  return Clamp01(volume * groupVolume * attenuation);
}

float AudioSource::PanAngle() const {
  const AudioListener* listener = AudioListener::Current(gameObject().engine());
  if (!listener || spatialBlend <= 0) return 0;
  const Vector3 local = listener->transform().InverseTransformDirection(transform().position() - listener->transform().position());
  if (local.x * local.x + local.z * local.z < 1e-6f) return 0;
  return std::atan2(local.x, local.z) * kRad2Deg * spatialBlend;
}

void AudioSource::OnEnable() {
  ActiveSet<AudioSource>::Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() { Advance(Time::unscaledDeltaTime()); }

void AudioSource::OnDisable() {
  Stop();
  ActiveSet<AudioSource>::Remove(this);
}

AudioSource::~AudioSource() { ActiveSet<AudioSource>::Remove(this); }

AudioListener* AudioListener::Current(const Engine& engine) {
  return ActiveSet<AudioListener>::First(engine, [](AudioListener&) { return true; });
}
void AudioListener::OnEnable() { ActiveSet<AudioListener>::Add(this); }
void AudioListener::OnDisable() { ActiveSet<AudioListener>::Remove(this); }
AudioListener::~AudioListener() { ActiveSet<AudioListener>::Remove(this); }

}  // namespace engine
