#pragma once
// What a character has collected, read by type (its speed bonus, invisibility, detection-range
// reduction). This is the part that exists now: no collectible can be picked up yet, so every
// resource reads 0 unless a resource was added directly; the collectibles work replaces the
// inside with resource processors and the pick-up pass.

#include <map>

#include "core/types.h"
#include "engine/core/object.h"

namespace hh {

class Character;

class Collector {
 public:
  explicit Collector(Character& character);

  // The summed amount of `type` this character holds now; 0 for none.
  float GetResource(CollectibleType type) const;
  // Adds `amount` of `type` for good (no expiry, no stack limit yet).
  void AddResource(CollectibleType type, float amount);
  // Drops everything collected (a renewed character starts empty).
  void Reset();
  // One collection pass: pick up the nearest collectible in reach. There are none yet.
  void Collect();

  Character* character() const;
  int resetCount() const { return resetCount_; }
  int collectPasses() const { return collectPasses_; }

 private:
  engine::Handle<Character> character_;
  std::map<CollectibleType, float> amounts_;
  int resetCount_ = 0;
  int collectPasses_ = 0;
};

}  // namespace hh
