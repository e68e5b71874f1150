#pragma once
// The game states' sounds: lobby music, the match's background music, the result jingles and
// the player's footsteps, played through the sound manager.

#include "core/types.h"

namespace hh {

enum class MatchSound { Lobby, BGM, Win, Lose };

void PlayMatchSound(MatchSound sound);
void PlayResultSound(LevelResult result);
void StopMatchSound();
void StopFootStep();

}  // namespace hh
