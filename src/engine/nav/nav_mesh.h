#pragma once
// Queries on the active navigation mesh of the current engine (see NavigationSystem). With no
// mesh loaded, samples and paths find nothing and every ray is blocked where it starts.

#include "engine/math/math.h"
#include "engine/nav/nav_types.h"

namespace engine {

class NavMesh {
 public:
  static constexpr int AllAreas = NAV_ALL_AREAS;

  // The nearest mesh point to `sourcePosition` no farther than `maxDistance`.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
  // True when the mesh surface between the two points is interrupted; `hit` tells where.
  static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int areaMask = AllAreas);
  // False (and status PathInvalid) when either end is off the mesh.
  static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path);
};

}  // namespace engine
