#pragma once
// One resource a pickup gives: so much of a type, for so long, up to so many at once. Resources
// equal in type, amount and stack limit share one stack in a collector; how long they last is
// not part of that identity, so a longer pickup of the same kind can replace a shorter one.

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/types.h"

namespace hh {

struct CollectibleResource {
  static constexpr float NEVER_EXPIRES = -1;

  CollectibleType collectibleType = CollectibleType::Gold;
  float amount = 1;
  float effectiveTime = NEVER_EXPIRES;  // seconds; negative: never expires
  int maxStack = 0;                     // 0: no limit

  CollectibleResource() = default;
  CollectibleResource(CollectibleType type, float amount, float effectiveTime, int maxStack)
      : collectibleType(type), amount(amount), effectiveTime(effectiveTime), maxStack(maxStack) {}

  friend bool operator==(const CollectibleResource& a, const CollectibleResource& b) {
    return a.collectibleType == b.collectibleType && a.amount == b.amount && a.maxStack == b.maxStack;
  }
};

struct CollectibleResourceHash {
  size_t operator()(const CollectibleResource& r) const {
    const size_t type = std::hash<int>()(static_cast<int>(r.collectibleType));
    const size_t amount = std::hash<float>()(r.amount);
    return (type * 31 + amount) * 31 + std::hash<int>()(r.maxStack);
  }
};

// "Gold", "Speed", ...
const char* CollectibleTypeName(CollectibleType type);
// The type named `name`, false for none.
bool ParseCollectibleType(std::string_view name, CollectibleType& type);

}  // namespace hh
