/*
 * Keeps playback time for a source's main clip and its one-shots, and starts or stops matching
 * voices on the device. Update moves the clocks, which alone decide when a sound ends; the device
 * is never asked. Mix works out loudness and pan from the current listener for the audio system to
 * apply. Enabled sources and listeners register in active sets, through which the rest of the
 * audio code finds them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene_view/active_set.h"

namespace engine {

namespace {
// Null when the engine has no audio system; sources then run on their clocks alone, with voice id
// -1.
AudioBackend* Device(const Component& c) {
  AudioSystem* system = c.gameObject().engine().GetSystem<AudioSystem>();
  return system ? &system->backend() : nullptr;
}

// Each optional field is read with the component's own value as fallback, so the defaults live in
// one place, the class.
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

// Resetting the slot clears its clip, which is what marks it free. The device id cannot serve for
// that, since it is also -1 for a one-shot running without a device.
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
  // Playing again restarts the clip, and the old voice must end first, as its id is about to be
  // overwritten and nothing could stop it afterwards.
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
    // With no free slot, the one with the most time played wins: times 0.2, 0.9 and 0.5 give up
    // the second. On a tie the earlier slot goes.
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
    // A negative pitch counts as 0, which holds the clock still rather than running it backwards.
    time_ += dt * std::max(pitch, 0.0f);
    const float length = clip->length();
    // Wrapping keeps the remainder, so loops do not drift: a 2 s clip at 2.2 s goes on from 0.2 s.
    // The length check matters because subtracting zero would never end.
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

// With distances 2 and 10 the fade starts at 8. At 9 it is 4 * 1 / 8 = 0.5, so the gain is 2 / 9 *
// 0.5, about 0.11. The early returns also keep the division away from a zero distance when
// minDistance is positive.
float DistanceGain(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1;
  if (distance >= maxDistance) return 0;
  const float fade = Clamp01(4 * (maxDistance - distance) / (maxDistance - minDistance));
  return minDistance / distance * fade;
}

VoiceMix AudioSource::Mix(float groupVolume) const {
  VoiceMix mix{mute ? 0.0f : Clamp01(volume * groupVolume), 0};
  // A source with no blend, or a scene with no listener, plays centred at its plain volume.
  const AudioListener* listener = spatialBlend > 0 ? AudioListener::Current(gameObject().engine()) : nullptr;
  if (!listener) return mix;
  const Transform& ear = listener->transform();
  const Vector3 offset = transform().position() - ear.position();
  // The blend weighs distance against none: a gain of 0.2 at blend 0.5 gives a factor of 0.6.
  mix.volume *= Lerp(1.0f, DistanceGain(Magnitude(offset), minDistance, maxDistance), spatialBlend);
  // Left or right of the listener's face, whatever the height: the sine of the bearing.
  const Vector3 local = ear.InverseTransformDirection(offset);
  const float across = std::sqrt(local.x * local.x + local.z * local.z);
  // A local offset of 3 across and 4 ahead gives 3 / 5 = 0.6 at full blend. Straight above, below
  // or at the listener there is no bearing, so the pan stays 0 and nothing is divided by zero.
  if (across > 1e-4f) mix.pan = local.x / across * spatialBlend;
  return mix;
}

void AudioSource::OnEnable() {
  ActiveSet<AudioSource>::Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() { Advance(Time::unscaledDeltaTime()); }

void AudioSource::OnDisable() {
  // Stops before leaving the set: the audio system reaches sources only through it, so a voice
  // still sounding afterwards would no longer be mixed or handed over.
  Stop();
  ActiveSet<AudioSource>::Remove(this);
}

// Leaves the set here too, so that it cannot keep a pointer to a destroyed source.
AudioSource::~AudioSource() { ActiveSet<AudioSource>::Remove(this); }

AudioListener* AudioListener::Current(const Engine& engine) {
  return ActiveSet<AudioListener>::First(engine, [](AudioListener&) { return true; });
}
void AudioListener::OnEnable() { ActiveSet<AudioListener>::Add(this); }
void AudioListener::OnDisable() { ActiveSet<AudioListener>::Remove(this); }
AudioListener::~AudioListener() { ActiveSet<AudioListener>::Remove(this); }

}  // namespace engine
