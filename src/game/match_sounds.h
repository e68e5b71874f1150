#pragma once
// The game states' sounds, through the sound manager when it is there.

#include "presentation/sound_names.h"

namespace hh {

void PlayMatchSound(const SoundName& sound);
void StopMatchSound(const SoundName& sound);
void StopFootStep();

}  // namespace hh
