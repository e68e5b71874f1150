/*
 * Passes the match states' sound requests to the sound manager, looked up anew on each call;
 * without one, requests are silently dropped.
 */
#include "game/match_sounds.h"

#include "presentation/sound_manager.h"

namespace hh {

void PlayMatchSound(const SoundName& sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(sound);
}

void StopMatchSound(const SoundName& sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopSound(sound);
}

void StopFootStep() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopFootStep();
}

}  // namespace hh
