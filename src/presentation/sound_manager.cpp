#include "presentation/sound_manager.h"

#include "characters/character.h"
#include "engine/audio/audio_source.h"
#include "progression/player_data_manager.h"

namespace hh {
namespace {

constexpr std::string_view DEFAULT_STEP = "footstep";

engine::AudioClipRef StepClip(std::string_view name) {
  return engine::AudioClips::Get(name.empty() ? DEFAULT_STEP : name);
}

void SetAudible(engine::AudioSource* source, bool on) {
  if (!source) return;
  source->volume = on ? 1.0f : 0.0f;
  source->mute = !on;
}

void LoopClip(engine::AudioSource& source, engine::AudioClipRef clip) {
  if (!clip) return;
  source.clip = std::move(clip);
  source.loop = true;
  source.Play();
}

}  // namespace

void SoundManager::Start() {
  PlayerDataManager* data = PlayerDataManager::Instance();
  SettingFxSound(data ? data->GetSoundSetting() : true);
  SettingMusic(data ? data->GetMusicSetting() : true);
  isPlayFootStep = false;
  isLoaded = false;
}

void SoundManager::SettingFxSound(bool on) {
  SetAudible(fxSound.Get(), on);
  SetAudible(fxSoundFootStep.Get(), on);
}

void SoundManager::SettingMusic(bool on) {
  bgVol = on ? 1.0f : 0.0f;
  if (engine::AudioSource* music = bgMusic.Get()) {
    music->volume = bgVol;
    music->mute = !on;
  }
}

void SoundManager::PlayFxSound(const engine::AudioClipRef& clip) {
  if (engine::AudioSource* fx = fxSound.Get()) fx->PlayOneShot(clip);
}

void SoundManager::PlayFxSound(const engine::AudioClipRef& clip, engine::AudioSource& source) {
  const engine::AudioSource* fx = fxSound.Get();
  source.PlayOneShot(clip, fx ? fx->volume : 1.0f);
}

void SoundManager::StopFxSound() {
  if (engine::AudioSource* fx = fxSound.Get()) fx->Stop();
}

void SoundManager::PlayFootStep(std::string_view clipName) {
  engine::AudioSource* steps = fxSoundFootStep.Get();
  if (!steps) return;
  LoopClip(*steps, StepClip(clipName));
  isPlayFootStep = true;
}

void SoundManager::StopFootStep() {
  if (engine::AudioSource* steps = fxSoundFootStep.Get()) steps->Stop();
  isPlayFootStep = false;
}

void SoundManager::PlayAIFootStep(Character& character) {
  if (engine::AudioSource* steps = character.footStep.Get()) LoopClip(*steps, StepClip(character.stepSound));
}

void SoundManager::StopAIFootStep(Character& character) {
  if (engine::AudioSource* steps = character.footStep.Get()) steps->Stop();
}

}  // namespace hh
