#pragma once
// Ids of navigation objects that live in the navigation system rather than in the object
// registry, and the settings a crowd agent moves with. Each id names a slot plus the generation
// the slot had, so an id outlives what it named safely: it just stops resolving.

#include <cstdint>

namespace engine {

// A loaded navigation mesh of the system; generation 0 is none.
struct NavMeshId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(NavMeshId, NavMeshId) = default;
};

// An agent of a mesh's crowd; index -1 is none.
struct NavCrowdAgentId {
  int index = -1;
  uint32_t generation = 0;

  bool IsNull() const { return index < 0; }
  friend bool operator==(NavCrowdAgentId, NavCrowdAgentId) = default;
};

// What a crowd agent moves with; obstacle avoidance and separation stay off, so its size
// plays no part.
struct NavCrowdAgentSettings {
  float maxSpeed = 3.5f;
  float acceleration = 8.0f;

  friend bool operator==(const NavCrowdAgentSettings&, const NavCrowdAgentSettings&) = default;
};

}  // namespace engine
