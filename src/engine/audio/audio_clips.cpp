// The game's clips by name: synthesised from a recipe, or, for the recorded voice lines, read
// from content/sounds/<name>.wav. A clip is made the first time it is asked for and kept.

#include <map>
#include <mutex>

#include "engine/assets/content.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_recipes.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Built once and kept for the run, so deferred clips may hold references to its recipes.
const synth::RecipeBook& Recipes() {
  static const synth::RecipeBook book = [] {
    synth::RecipeBook b;
    synth::AddEffectRecipes(b);
    synth::AddStingRecipes(b);
    synth::AddMusicRecipes(b);
    return b;
  }();
  return book;
}

// Content names the file, so only plain names may become a path: nothing can climb out of the
// sounds folder or name a device.
bool PlainName(std::string_view name) {
  // Lower-case letters, digits and underscores pass: "win_2" does, while "Win", "a.b" and "a/b" do
  // not.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

std::filesystem::path RecordingFile(std::string_view name) {
  return Content::Root() / "sounds" / (std::string(name) + ".wav");
}

// The mutex guards both maps. Their transparent comparison lets find take a string_view without
// building a string.
struct Library {
  std::mutex mutex;
  std::map<std::string, AudioClipRef, std::less<>> clips;
  std::map<std::string, bool, std::less<>> reportedMissing;
};

Library& library() {
  static Library lib;
  return lib;
}

// Recipes come first, so a recording that shares a recipe's name is not read.
AudioClipRef Make(std::string_view name, std::string& problem) {
  if (auto found = Recipes().find(name); found != Recipes().end()) {
    const synth::Recipe& recipe = found->second;
    // Captures the recipe by reference because a deferred clip runs this long after Make has
    // returned.
    auto make = [&recipe] {
      const synth::Sound sound = recipe.make();
      return synth::Finish(sound.buffer, sound.peak);
    };
    if (recipe.deferredSeconds > 0) {
      return std::make_shared<const AudioClip>(std::string(name), synth::SamplesIn(recipe.deferredSeconds), make);
    }
    // Not deferred, so the samples are made here, while Get holds the library's lock.
    return std::make_shared<const AudioClip>(std::string(name), make());
  }
  // With an error code, exists answers false on a file system error instead of throwing.
  std::error_code ec;
  if (!PlainName(name) || !std::filesystem::exists(RecordingFile(name), ec)) {
    problem = "no clip named '" + std::string(name) + "'";
    return nullptr;
  }
  std::optional<std::vector<int16_t>> recorded = ReadWavSamples(RecordingFile(name), problem);
  return recorded ? std::make_shared<const AudioClip>(std::string(name), std::move(*recorded)) : nullptr;
}
}  // namespace

AudioClipRef AudioClips::Get(std::string_view name) {
  Library& lib = library();
  // Held while the clip is made, so two threads asking for the same new name share one clip.
  // Nothing under Make may call Get, as this mutex cannot be locked twice by one thread.
  std::lock_guard lock(lib.mutex);
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
  std::string problem;
  AudioClipRef clip = Make(name, problem);
  if (!clip) {
    // The first lookup inserts false, so the warning is logged once per name. A failure is not
    // cached as a clip: the next Get tries again, silently.
    if (!lib.reportedMissing[std::string(name)]) Log::Warning("AudioClips: " + problem);
    lib.reportedMissing[std::string(name)] = true;
    return nullptr;
  }
  lib.clips.emplace(std::string(name), clip);
  return clip;
}

bool AudioClips::Has(std::string_view name) {
  if (Recipes().count(name) > 0) return true;
  std::error_code ec;
  return PlainName(name) && std::filesystem::exists(RecordingFile(name), ec);
}

const std::vector<std::string_view>& AudioClips::SynthesisedNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const auto& [name, recipe] : Recipes()) list.push_back(name);
    return list;
  }();
  return names;
}

// Deferred clips get only their name and length here; their samples still wait for a device.
void AudioClips::GenerateAll() {
  for (std::string_view name : SynthesisedNames()) Get(name);
}

}  // namespace engine
