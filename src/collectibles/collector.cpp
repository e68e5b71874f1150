#include "collectibles/collector.h"

#include "characters/character.h"

namespace hh {

Collector::Collector(Character& character) : character_(&character) {}

Character* Collector::character() const { return character_.Get(); }

float Collector::GetResource(CollectibleType type) const {
  auto it = amounts_.find(type);
  return it == amounts_.end() ? 0.0f : it->second;
}

void Collector::AddResource(CollectibleType type, float amount) { amounts_[type] += amount; }

void Collector::Reset() {
  amounts_.clear();
  ++resetCount_;
}

void Collector::Collect() { ++collectPasses_; }

}  // namespace hh
