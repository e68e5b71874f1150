#include "engine/nav/nav_path_follower.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nav/nav_mesh_data.h"
#include "nav_test_levels.h"

using namespace engine;
using namespace nav_test;

namespace {

constexpr float DT = 1 / 60.0f;
// Quick but slow to turn: it starts each turn metres before the corner, off the straight line
// its corners were pulled from.
constexpr float SPEED = 6, ACCELERATION = 4;

NavPathFollower PlacedAt(NavMeshData& mesh, const Vector3& at) {
  Vector3 onMesh;
  const NavPolyRef polygon = mesh.FindNearestPolygon(at, mesh.PlacementExtents(), NAV_ALL_AREAS, onMesh);
  EXPECT_NE(polygon, 0u);
  NavPathFollower follower;
  follower.Place(polygon, onMesh);
  return follower;
}

// A walker keeps the corners it pulled until its polygon changes or the next corner comes near;
// one that pulls them again after every step (a move by nothing does) must walk the same way.
TEST(NavPathFollower, CornersKeptBetweenPullsSteerAsFreshOnesWould) {
  auto mesh = Bake(TwoFloors());
  const Vector3 start(12, 0, 8), goal(8, 3, 8);  // up the ramp at the far end, back on the upper floor
  NavMeshHit hit;
  const NavPolyRef target = mesh->SampleNearest(goal, 1, NAV_ALL_AREAS, hit);
  ASSERT_NE(target, 0u);
  NavPathFollower keeping = PlacedAt(*mesh, start), pulling = PlacedAt(*mesh, start);
  ASSERT_TRUE(keeping.Plan(*mesh, target, hit.position, NAV_ALL_AREAS));
  ASSERT_TRUE(pulling.Plan(*mesh, target, hit.position, NAV_ALL_AREAS));
  const float walk = keeping.RemainingDistance(*mesh);
  float farthestApart = 0, worstDistanceLeft = 0;
  int frames = 0;
  for (; frames < 2400 && keeping.RemainingDistance(*mesh) > 0.05f; ++frames) {
    keeping.Step(*mesh, DT, SPEED, ACCELERATION, NAV_ALL_AREAS);
    pulling.Step(*mesh, DT, SPEED, ACCELERATION, NAV_ALL_AREAS);
    pulling.Move(*mesh, Vector3(0), NAV_ALL_AREAS);
    farthestApart = std::max(farthestApart, Distance(keeping.position(), pulling.position()));
    worstDistanceLeft = std::max(worstDistanceLeft,
                                 std::abs(keeping.RemainingDistance(*mesh) - pulling.RemainingDistance(*mesh)));
  }
  EXPECT_GT(walk, 30);
  EXPECT_LT(frames, 2400);
  EXPECT_LT(farthestApart, 0.05f);
  EXPECT_LT(worstDistanceLeft, 0.05f);
  EXPECT_LT(Distance(keeping.position(), hit.position), 0.1f);
}

}  // namespace
