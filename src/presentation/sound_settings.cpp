/*
 * Keeps the sound settings in the preference store and pushes them into the engine's audio. Each
 * setter writes the store first and then calls Apply, which reads all four settings back, so the
 * store is the single source of what is heard. With the store closed, setters write nothing and
 * Apply sends the defaults.
 */
#include "presentation/sound_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"

namespace hh {

namespace {

// Out-of-range values are replaced, not clamped: a stored -0.5 reads as 1, while passing -0.5 to a
// setter stores 0.
float StoredVolume(std::string_view key) {
  const float value = engine::Prefs::IsOpen() ? engine::Prefs::GetFloat(key, 1) : 1;
  return std::isfinite(value) && value >= 0 && value <= 1 ? value : 1;
}

// The finite test comes first because std::clamp would let a NaN through.
void StoreVolume(std::string_view key, float volume) {
  if (engine::Prefs::IsOpen()) engine::Prefs::SetFloat(key, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1);
}

// Null when no engine is current or it has no audio system; Apply then does nothing.
engine::AudioSystem* Audio() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().GetSystem<engine::AudioSystem>() : nullptr;
}

}  // namespace

void SoundSettings::Apply() {
  engine::AudioSystem* audio = Audio();
  if (!audio) return;
  audio->SetMasterVolume(MasterVolume());
  audio->SetGroupVolume(engine::AudioGroup::Music, MusicVolume());
  audio->SetGroupVolume(engine::AudioGroup::Sfx, EffectsVolume());
  audio->SetMuteWhenUnfocused(MuteOnFocusLoss());
}

float SoundSettings::MasterVolume() { return StoredVolume(MASTER_VOLUME_KEY); }
float SoundSettings::MusicVolume() { return StoredVolume(MUSIC_VOLUME_KEY); }
float SoundSettings::EffectsVolume() { return StoredVolume(EFFECTS_VOLUME_KEY); }
bool SoundSettings::MuteOnFocusLoss() {
  return engine::Prefs::IsOpen() && engine::Prefs::GetInt(MUTE_ON_FOCUS_LOSS_KEY, 0) == 1;
}

void SoundSettings::SetMasterVolume(float volume) {
  StoreVolume(MASTER_VOLUME_KEY, volume);
  Apply();
}
void SoundSettings::SetMusicVolume(float volume) {
  StoreVolume(MUSIC_VOLUME_KEY, volume);
  Apply();
}
void SoundSettings::SetEffectsVolume(float volume) {
  StoreVolume(EFFECTS_VOLUME_KEY, volume);
  Apply();
}
void SoundSettings::SetMuteOnFocusLoss(bool mute) {
  if (engine::Prefs::IsOpen()) engine::Prefs::SetInt(MUTE_ON_FOCUS_LOSS_KEY, mute ? 1 : 0);
  Apply();
}

}  // namespace hh
