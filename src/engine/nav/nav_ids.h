#pragma once
// Ids of navigation objects that live in the navigation system rather than in the object
// registry. Each id names a slot plus the generation the slot had, so an id outlives what it
// named safely: it just stops resolving.

#include <cstdint>

namespace engine {

// A loaded navigation mesh of the system; generation 0 is none.
struct NavMeshId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(NavMeshId, NavMeshId) = default;
};

}  // namespace engine
