#pragma once
// Random picks from lists, drawn from the game's one random generator (so a seed replays them).

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace hh {

class ListUlti {
 public:
  // One element, uniformly; an empty collection gives an empty value (and a warning).
  template <class Collection>
  static auto GetRandom(const Collection& collection) -> typename Collection::value_type {
    const int count = static_cast<int>(collection.size());
    if (count == 0) {
      engine::Log::Warning("ListUlti: random pick from an empty list");
      return {};
    }
    return collection[static_cast<size_t>(engine::Random::Range(0, count))];
  }

  // min(amount, count) elements in the order they had: random elements are struck from a copy
  // one at a time until `amount` remain.
  template <class Collection>
  static auto GetRandom(const Collection& collection, int amount) -> std::vector<typename Collection::value_type> {
    std::vector<typename Collection::value_type> kept(collection.begin(), collection.end());
    while (static_cast<int>(kept.size()) > amount && !kept.empty()) {
      kept.erase(kept.begin() + engine::Random::Range(0, static_cast<int>(kept.size())));
    }
    return kept;
  }

  // Swaps each element, in turn, with one at a uniformly drawn position of the whole list. This
  // simple pass (not a Fisher-Yates shuffle) is the one the game's draws are tuned on.
  template <class Deck>
  static void Shuffle(Deck& deck) {
    const int count = static_cast<int>(deck.size());
    for (int i = 0; i < count; ++i) {
      using std::swap;
      swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(engine::Random::Range(0, count))]);
    }
  }
};

}  // namespace hh
