#pragma once
// The recipes of the game's synthesised sounds, by clip name. Effects, stings and music each
// fill their part of the book; AudioClips makes a clip from its recipe the first time it is asked for.

#include <map>
#include <string_view>

#include "engine/audio/clip_synth.h"

namespace engine::synth {

// What a recipe makes: the samples, and the peak they are normalised to (how loud the sound is
// next to the others).
struct Sound {
  Buffer buffer;
  float peak = 0.7f;
};

// A recipe that knows its length ahead (a music loop, `deferredSeconds` > 0) is only made when a
// device first plays it; the others are made when first asked for.
struct Recipe {
  // From a function or a capture-less lambda.
  template <class Make>
  Recipe(Make m, float deferred = 0) : make(+m), deferredSeconds(deferred) {}

  Sound (*make)();
  float deferredSeconds;
};
using RecipeBook = std::map<std::string_view, Recipe>;

void AddEffectRecipes(RecipeBook& book);
void AddStingRecipes(RecipeBook& book);
void AddMusicRecipes(RecipeBook& book);

}  // namespace engine::synth
