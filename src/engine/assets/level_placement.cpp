/*
 * Fills up a list of positions by drawing random points on a square map and looking for ones that
 * lie on the navigation mesh and far enough from the positions already chosen. The draws come from
 * the shared Random and the lookups go to the current NavMesh, so the result depends on the state
 * of both.
 */
#include "engine/assets/level_validation.h"

#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {

// Candidates per point: the first draw and 100 redraws, as the match draws them.
constexpr int CANDIDATES_PER_POINT = 101;
constexpr float ACCEPT_DISTANCE = 1.0f;

bool FarFromAll(const std::vector<Vector3>& positions, const Vector3& candidate, float spacing) {
  for (const Vector3& p : positions) {
    if (SqrMagnitude(candidate - p) < spacing * spacing) return false;
  }
  return true;
}

Vector3 Candidate(const Vector3& mapCenter, float half) {
  // Separate statements fix the order of the draws, x before z; as arguments of one call their
  // order would be unspecified.
  const float x = Random::Range(-half, half);
  const float z = Random::Range(-half, half);
  return mapCenter + Vector3(x, 0, z);
}

}  // namespace

Placement PlaceRandomly(const Vector3& mapCenter, float mapSize, int count, float spacing, std::vector<Vector3> fixed) {
  Placement placement;
  placement.positions = std::move(fixed);
  const float half = mapSize / 2;
  while (static_cast<int>(placement.positions.size()) < count) {
    NavMeshHit hit;
    Vector3 last = mapCenter;
    bool accepted = false;
    for (int i = 0; i < CANDIDATES_PER_POINT && !accepted; ++i) {
      const Vector3 candidate = Candidate(mapCenter, half);
      const bool onMesh = NavMesh::SamplePosition(candidate, hit, ACCEPT_DISTANCE);
      last = onMesh ? hit.position : candidate;
      accepted = onMesh && FarFromAll(placement.positions, candidate, spacing);
    }
    if (accepted) ++placement.accepted;
    // Stored even when all the candidates failed, so the loop always reaches count;
    // placement.accepted tells how many drawn points met both conditions.
    placement.positions.push_back(last);
  }
  return placement;
}

}  // namespace engine
