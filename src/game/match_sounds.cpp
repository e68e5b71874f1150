#include "game/match_sounds.h"

#include "engine/audio/audio_clip.h"
#include "presentation/sound_manager.h"

namespace hh {

namespace {
const char* ClipOf(MatchSound sound) {
  switch (sound) {
    case MatchSound::Lobby: return "music_lobby";
    case MatchSound::BGM: return "music";
    case MatchSound::Win: return "win";
    case MatchSound::Lose: return "lose";
  }
  return "click";
}
}  // namespace

void PlayMatchSound(MatchSound sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(engine::AudioClips::Get(ClipOf(sound)));
}

void PlayResultSound(LevelResult result) {
  if (result == LevelResult::NotDecided) return;
  PlayMatchSound(result == LevelResult::Win ? MatchSound::Win : MatchSound::Lose);
}

void StopMatchSound() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopFxSound();
}

void StopFootStep() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopFootStep();
}

}  // namespace hh
