/*
 * Forwards each static query to the mesh that the current engine's navigation system has active,
 * so callers need no system at hand. Without a system or an active mesh, the query writes a
 * complete "nothing there" answer itself.
 */
#include "engine/nav/nav_mesh.h"

#include <limits>

#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"

namespace engine {

namespace {
// Looked up anew on every call and never stored, so a query follows a change of mesh.
NavMeshData* ActiveMesh() {
  NavigationSystem* system = NavigationSystem::Current();
  return system ? system->ActiveMesh() : nullptr;
}
}  // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  if (NavMeshData* mesh = ActiveMesh()) return mesh->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
  hit = {Vector3(std::numeric_limits<float>::infinity()), Vector3(0), std::numeric_limits<float>::infinity(), false};
  return false;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask) {
  if (NavMeshData* mesh = ActiveMesh()) return mesh->Raycast(sourcePosition, targetPosition, hit, areaMask);
  hit = {sourcePosition, Vector3(0), 0, true};
  return true;
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
  if (NavMeshData* mesh = ActiveMesh()) return mesh->CalculatePath(sourcePosition, targetPosition, areaMask, path);
  // Corners left by an earlier query must not survive in a reused path.
  path.ClearCorners();
  path.status = NavMeshPathStatus::PathInvalid;
  return false;
}

}  // namespace engine
