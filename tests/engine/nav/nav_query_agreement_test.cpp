// Our path searches, straight paths and mesh rays run over our own polygon graph; Detour's own
// queries on the same mesh are the reference: rays must stop where Detour's stop, paths must be
// found, complete or partial, as Detour's are and cost no more than Detour's in our own pricing.

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "nav_test_levels.h"

using namespace engine;
using namespace nav_test;

namespace {

constexpr int SHIPPED_LEVELS = 16;
constexpr int PAIRS_PER_LEVEL = 250;
constexpr int RAYS_PER_LEVEL = 600;
constexpr float RAY_LENGTH = 10;
// Costs summed in another order differ in their last bits.
constexpr float COST_TOLERANCE = 1e-3f;
// How much longer than Detour's all our paths of a level may walk, together.
constexpr double LEVEL_LENGTH_MARGIN = 0.02;

const float* P(const Vector3& v) { return &v.x; }

// Detour draws its random points through a plain function.
std::mt19937 randomSource;
float RandomUnit() { return std::uniform_real_distribution<float>(0, 1)(randomSource); }

float CornersLength(const std::vector<Vector3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
  return length;
}

// Detour alone on one of our meshes: its nearest-polygon look-up, path search and straight path.
class BareDetour {
 public:
  explicit BareDetour(NavMeshData& mesh) : mesh_(mesh), query_(dtAllocNavMeshQuery(), dtFreeNavMeshQuery) {
    query_->init(mesh.detourMesh(), 4096);
  }

  struct Path {
    bool found = false;
    bool partial = false;
    std::vector<NavPolyRef> polygons;
    Vector3 end{0};
    std::vector<Vector3> corners;
  };
  Path FindPath(const Vector3& from, const Vector3& to) const {
    Path path;
    const Vector3 extents = mesh_.PlacementExtents();
    Vector3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    query_->findNearestPoly(P(from), P(extents), &filter_, &startRef, &start.x);
    query_->findNearestPoly(P(to), P(extents), &filter_, &endRef, &end.x);
    if (!startRef || !endRef) return path;
    std::vector<dtPolyRef> polys(256);
    int count = 0;
    const dtStatus status = query_->findPath(startRef, endRef, P(start), P(end), &filter_, polys.data(), &count, 256);
    if (dtStatusFailed(status) || count == 0) return path;
    path.found = true;
    path.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    if (path.partial) query_->closestPointOnPoly(polys[count - 1], P(end), &end.x, nullptr);
    path.polygons.assign(polys.begin(), polys.begin() + count);
    path.end = end;
    std::vector<float> corners(256 * 3);
    int cornerCount = 0;
    query_->findStraightPath(P(start), P(end), polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount, 256);
    for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return path;
  }

  // Detour's walk of the ray from the polygon our look-up starts it on.
  dtRaycastHit Raycast(dtPolyRef startRef, const Vector3& start, const Vector3& to) const {
    dtRaycastHit hit{};
    query_->raycast(startRef, P(start), P(to), &filter_, 0, &hit);
    return hit;
  }

  Vector3 RandomPoint() const {
    dtPolyRef ref = 0;
    Vector3 p;
    query_->findRandomPoint(&filter_, RandomUnit, &ref, &p.x);
    return p;
  }

 private:
  NavMeshData& mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  dtQueryFilter filter_;
};

// The middle of the portal from polygon `from` into its neighbour `to`, read off the mesh's tiles:
// the shared edge, or across a tile border the neighbour's part of it.
Vector3 PortalMiddle(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh.getTileAndPolyByRefUnsafe(from, &tile, &poly);
  for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
    const dtLink& link = tile->links[i];
    if (link.ref != to) continue;
    const float* a = &tile->verts[poly->verts[link.edge] * 3];
    const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
    const bool acrossTiles = link.side != 0xff;
    const float tmin = acrossTiles ? link.bmin / 255.0f : 0.0f, tmax = acrossTiles ? link.bmax / 255.0f : 1.0f;
    const float t = (tmin + tmax) * 0.5f;
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
  }
  ADD_FAILURE() << "polygons " << from << " and " << to << " do not touch";
  return Vector3(NAN);
}

// A corridor priced as our search prices it: from the start through the middle of each portal
// to the end.
float MiddlesCost(const dtNavMesh& mesh, const NavPolyRef* polys, int count, const Vector3& start, const Vector3& end) {
  float cost = 0;
  Vector3 at = start;
  for (int i = 0; i + 1 < count; ++i) {
    const Vector3 middle = PortalMiddle(mesh, polys[i], polys[i + 1]);
    cost += Distance(at, middle);
    at = middle;
  }
  return cost + Distance(at, end);
}

// Walking lengths of a level's pairs, ours and Detour's.
struct PathLengths {
  double ours = 0, detours = 0;
  int shorter = 0, longer = 0;  // pairs where ours is shorter or longer than Detour's by a centimetre
  float mostLonger = 0;
};

// Our path from `from` to `to` against Detour's: both find one or neither does, both reach the
// goal or both stop short, from the same start to the same end; ours crosses portals whose middles
// lie no farther apart than those of Detour's (our search takes the least of every corridor).
void ExpectPathNoCostlierThanDetours(NavMeshData& mesh, const BareDetour& bare, const Vector3& from,
                                     const Vector3& to, PathLengths* lengths = nullptr) {
  NavMeshPath ours;
  const bool found = mesh.CalculatePath(from, to, NAV_ALL_AREAS, ours);
  const BareDetour::Path reference = bare.FindPath(from, to);
  ASSERT_EQ(found, reference.found);
  if (!found) return;
  EXPECT_EQ(ours.status == NavMeshPathStatus::PathPartial, reference.partial);
  ASSERT_FALSE(ours.corners.empty());
  ASSERT_FALSE(reference.corners.empty());
  EXPECT_LT(Distance(ours.corners.front(), reference.corners.front()), 0.01f);
  EXPECT_LT(Distance(ours.corners.back(), reference.corners.back()), 0.01f);

  Vector3 start, end;
  const NavPolyRef startRef = mesh.FindNearestPolygon(from, mesh.PlacementExtents(), NAV_ALL_AREAS, start);
  const NavPolyRef endRef = mesh.FindNearestPolygon(to, mesh.PlacementExtents(), NAV_ALL_AREAS, end);
  NavCorridor corridor;
  ASSERT_TRUE(mesh.FindCorridor(startRef, start, endRef, end, NAV_ALL_AREAS, corridor));
  const float oursCost = MiddlesCost(*mesh.detourMesh(), corridor.polygons, corridor.count, start, corridor.end);
  const float detoursCost = MiddlesCost(*mesh.detourMesh(), reference.polygons.data(), static_cast<int>(reference.polygons.size()),
                                        start, reference.end);
  EXPECT_LE(oursCost, detoursCost + COST_TOLERANCE);

  if (!lengths) return;
  const float oursLength = CornersLength(ours.corners), detoursLength = CornersLength(reference.corners);
  lengths->ours += oursLength;
  lengths->detours += detoursLength;
  lengths->shorter += oursLength < detoursLength - 0.01f;
  lengths->longer += oursLength > detoursLength + 0.01f;
  lengths->mostLonger = std::max(lengths->mostLonger, oursLength - detoursLength);
}

// One shipped level, loaded as the game loads it, with its carving obstacles cut.
struct ShippedLevel {
  Engine engine;
  NavMeshData* mesh = nullptr;

  explicit ShippedLevel(const std::string& key) {
    InstallPhysics(engine);
    NavigationSystem& nav = InstallNavigation(engine);
    Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine.scenes().SetSceneBuilder([this](Scene& scene, const std::string& level, std::string& error) {
      return BuildSceneFromContent(engine, scene, level, error);
    });
    std::string error;
    Log::SetEnabled(false);  // the level's components chatter as they wake
    const bool loaded = engine.scenes().LoadMainScene(key, error);
    Log::SetEnabled(true);
    if (!loaded) return;
    nav.Update(1 / 60.0f);
    mesh = nav.ActiveMesh();
  }
};

class ShippedLevelQueries : public testing::TestWithParam<int> {};

TEST_P(ShippedLevelQueries, PathsAreNoCostlierThanDetoursOnRandomPairs) {
  ShippedLevel level("Level" + std::to_string(GetParam()));
  ASSERT_TRUE(level.mesh && !level.mesh->IsEmpty());
  const BareDetour bare(*level.mesh);
  randomSource.seed(static_cast<unsigned>(GetParam()));
  PathLengths lengths;
  for (int i = 0; i < PAIRS_PER_LEVEL; ++i) {
    const Vector3 from = bare.RandomPoint(), to = bare.RandomPoint();
    SCOPED_TRACE(testing::Message() << "pair " << i);
    ExpectPathNoCostlierThanDetours(*level.mesh, bare, from, to, &lengths);
    if (HasFatalFailure()) return;
  }
  // Pulled tight, a corridor of least middles is not always the shortest walk, nor is Detour's:
  // each is shorter on some pairs; on the whole they come out alike.
  EXPECT_LE(lengths.ours, lengths.detours * (1 + LEVEL_LENGTH_MARGIN))
      << lengths.shorter << " pairs shorter than Detour's, " << lengths.longer << " longer, by up to "
      << lengths.mostLonger;
}

TEST_P(ShippedLevelQueries, RaysStopWhereDetoursStop) {
  ShippedLevel level("Level" + std::to_string(GetParam()));
  ASSERT_TRUE(level.mesh && !level.mesh->IsEmpty());
  const BareDetour bare(*level.mesh);
  randomSource.seed(100u + static_cast<unsigned>(GetParam()));
  int blocked = 0;
  for (int i = 0; i < RAYS_PER_LEVEL; ++i) {
    const Vector3 from = bare.RandomPoint();
    const float angle = RandomUnit() * 360 * kDeg2Rad;
    const Vector3 to = from + Vector3(std::sin(angle), 0, std::cos(angle)) * RAY_LENGTH;
    SCOPED_TRACE(testing::Message() << "ray " << i);
    Vector3 start;
    const NavPolyRef startRef = level.mesh->FindNearestPolygon(from, level.mesh->PlacementExtents(), NAV_ALL_AREAS, start);
    ASSERT_NE(startRef, 0u);
    const dtRaycastHit reference = bare.Raycast(startRef, start, to);
    NavMeshHit hit;
    const bool stopped = level.mesh->Raycast(from, to, hit, NAV_ALL_AREAS);
    ASSERT_EQ(stopped, reference.t != FLT_MAX);
    if (!stopped) continue;
    ++blocked;
    const Vector3 stop = start + (to - start) * reference.t;
    EXPECT_NEAR(hit.position.x, stop.x, 1e-4f);
    EXPECT_NEAR(hit.position.z, stop.z, 1e-4f);
    EXPECT_NEAR(hit.normal.x, reference.hitNormal[0], 1e-5f);
    EXPECT_NEAR(hit.normal.z, reference.hitNormal[2], 1e-5f);
  }
  EXPECT_GT(blocked, RAYS_PER_LEVEL / 10) << "the rays should meet walls";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelQueries, testing::Range(1, SHIPPED_LEVELS + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Carving a doorway shut changes the polygons a search walks: the path takes the other doorway,
// then, with both shut, stops short of the goal, and reopening gives the short way back; each
// time as Detour finds it on the carved mesh.
TEST(NavQueryAgreement, CarvedDoorwaysRerouteAndCloseThePathAsDetourDoes) {
  auto mesh = Bake(WallWithTwoGaps());
  const BareDetour bare(*mesh);
  const Vector3 from(-5, 0, 0), to(5, 0, 0);
  auto pathThrough = [&](float gapZ) {
    NavMeshPath path;
    EXPECT_TRUE(mesh->CalculatePath(from, to, NAV_ALL_AREAS, path));
    return std::any_of(path.corners.begin(), path.corners.end(),
                       [&](const Vector3& c) { return std::abs(c.x) < 1 && std::abs(c.z - gapZ) < 1; });
  };
  NavMeshPath open;
  ASSERT_TRUE(mesh->CalculatePath(from, to, NAV_ALL_AREAS, open));
  const float openLength = CornersLength(open.corners);
  EXPECT_NEAR(openLength, 10, 0.5f) << "straight through the near gap";

  const NavObstacleRef nearDoor = mesh->AddBoxObstacle({0, 1, 0}, {0.5f, 1, 1.2f}, 0);
  ASSERT_NE(nearDoor, 0u);
  ASSERT_TRUE(mesh->UpdateCarving());
  EXPECT_TRUE(pathThrough(7)) << "round by the far gap";
  ExpectPathNoCostlierThanDetours(*mesh, bare, from, to);

  const NavObstacleRef farDoor = mesh->AddBoxObstacle({0, 1, 7}, {0.5f, 1, 1.2f}, 0);
  ASSERT_TRUE(mesh->UpdateCarving());
  NavMeshPath shut;
  ASSERT_TRUE(mesh->CalculatePath(from, to, NAV_ALL_AREAS, shut));
  EXPECT_EQ(shut.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(shut.corners.back().x, 0);
  ExpectPathNoCostlierThanDetours(*mesh, bare, from, to);

  mesh->RemoveObstacle(nearDoor);
  mesh->RemoveObstacle(farDoor);
  ASSERT_TRUE(mesh->UpdateCarving());
  NavMeshPath reopened;
  ASSERT_TRUE(mesh->CalculatePath(from, to, NAV_ALL_AREAS, reopened));
  EXPECT_EQ(reopened.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(CornersLength(reopened.corners), openLength, 1e-3f);
}

// A corridor named by polygons of tiles that carving has since rebuilt no longer resolves.
TEST(NavQueryAgreement, CorridorFromBeforeACarveIsRefused) {
  auto mesh = Bake(WallWithTwoGaps());
  Vector3 start, end;
  const NavPolyRef startRef = mesh->FindNearestPolygon({-5, 0, 0}, mesh->PlacementExtents(), NAV_ALL_AREAS, start);
  const NavPolyRef endRef = mesh->FindNearestPolygon({-4, 0, 1}, mesh->PlacementExtents(), NAV_ALL_AREAS, end);
  NavCorridor corridor;
  ASSERT_TRUE(mesh->FindCorridor(startRef, start, endRef, end, NAV_ALL_AREAS, corridor));
  mesh->AddCylinderObstacle({-5, 0, 0}, 0.5f, 2);
  ASSERT_TRUE(mesh->UpdateCarving());
  EXPECT_FALSE(mesh->FindCorridor(startRef, start, endRef, end, NAV_ALL_AREAS, corridor));
  EXPECT_NEAR(mesh->PathLength(start, end, &startRef, 1), Distance(start, end), 1e-5f) << "a stale corridor is not walked";
}

}  // namespace
