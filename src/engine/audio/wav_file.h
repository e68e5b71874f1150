#pragma once
// Recorded sounds the game ships (the announcer's voice) are plain PCM WAV files. They are read
// into clips at the game's rate, in mono, whatever rate and channels the file has.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// The sound in `file` as mono samples at the game's rate; nothing, with `error` naming the file
// and what is wrong with it, when the file is missing, is not 8- or 16-bit PCM WAV, or is cut
// short.
std::optional<std::vector<int16_t>> ReadWavSamples(const std::filesystem::path& file, std::string& error);

}  // namespace engine
