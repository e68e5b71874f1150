#pragma once
// Small value types shared by the navigation queries, the agents and the game code.

#include <vector>

#include "engine/math/math.h"

namespace engine {

// Area masks: bit i stands for area i. Levels bake everything walkable into area 0.
inline constexpr int NAV_WALKABLE_AREA = 0;
inline constexpr int NAV_ALL_AREAS = -1;

// The answer of a sample or a mesh ray cast. A miss leaves `position` at infinity, as callers
// that pass a failed sample on as a destination expect.
struct NavMeshHit {
  Vector3 position{0};
  Vector3 normal{0};
  float distance = 0;
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// The corners of a path from its start to its end (or, for a partial path, to the reachable
// point nearest the end).
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() { corners.clear(); }
};

}  // namespace engine
