/*
 * Bakes small hand-made levels into navigation meshes and checks what the meshes answer.
 * Nearest-point sampling, straight rays and paths all start from a mesh built from a level's
 * triangles, and each query writes its answer into a hit or path object that the caller passes in
 * and that the next query overwrites. The expected numbers come from the level's dimensions moved
 * inward by the agent radius, with slack for the baked surface lying only near the source
 * geometry. Sampling returns true when it finds a point, while a ray returns true when something
 * stops it, so the two results read in opposite ways.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/nav/nav_mesh_data.h"
#include "nav_test_levels.h"

using namespace engine;
using namespace nav_test;

namespace {

TEST(NavMeshBake, EmptyOrUnwalkableGeometryGivesAnEmptyMeshThatAnswersNothing) {
  NavGeometry onlyWalls;
  AddBox(onlyWalls, {0, 1, 0}, {10, 2, 10}, false);
  // Covers two ways to have nothing to stand on: no triangles at all, and triangles none of which
  // are marked walkable.
  for (const NavGeometry& g : {NavGeometry{}, onlyWalls}) {
    auto mesh = Bake(g);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsEmpty());
    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, hit, 100, NAV_ALL_AREAS));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(std::isinf(hit.position.x));
    // True means blocked, so a mesh without any surface stops the ray rather than reporting a
    // clear way.
    EXPECT_TRUE(mesh->Raycast({0, 0, 0}, {1, 0, 0}, hit, NAV_ALL_AREAS));
    NavMeshPath path;
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {1, 0, 0}, NAV_ALL_AREAS, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  }
}

TEST(NavMeshBake, RejectsBrokenSettingsAndGeometryWithAReason) {
  NavGeometry farAway;
  AddFloor(farAway);
  // One distant triangle beside an ordinary floor is enough to stretch the level's bounds to about
  // 1e7. Floats are 1 apart at that size, so the corner at 1e7 + 1 stays distinct and the triangle
  // keeps its area.
  farAway.AddTriangle({1e7f, 0, 0}, {1e7f, 0, 1}, {1e7f + 1, 0, 0}, true);
  NavGeometry notANumber;
  notANumber.AddTriangle({NAN, 0, 0}, {0, 0, 1}, {1, 0, 0}, true);
  NavMeshBuildSettings tinyTiles;
  tinyTiles.tileSize = 2;
  NavMeshBuildSettings noHeight;
  noHeight.agentHeight = 0;
  NavGeometry floor;
  AddFloor(floor);
  const struct {
    const NavGeometry* geometry;
    NavMeshBuildSettings settings;
    const char* reason;
  } cases[] = {{&farAway, {}, "too large"}, {&notANumber, {}, "finite"},
               {&floor, tinyTiles, "tileSize"}, {&floor, noHeight, "agent"}};
  // Each case breaks a single input and leaves the rest at defaults. The reason is only searched
  // for as a part of the message, so the wording around it can change without failing the test.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(NavMeshBuilder::Build(*c.geometry, c.settings, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(NavMeshBake, FloorIsWalkableButKeepsTheAgentRadiusFromItsEdges) {
  NavGeometry g;
  AddFloor(g);
  auto mesh = Bake(g);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({0, 0.2f, 0}, hit, 0.5f, NAV_ALL_AREAS));
  EXPECT_NEAR(hit.position.y, 0, 0.15f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  // From beyond the edge the nearest point lies about one radius inside the floor.
  ASSERT_TRUE(mesh->SamplePosition({12, 0, 0}, hit, 5, NAV_ALL_AREAS));
  // The expected 9.5 is 2.5 away from the source at 12, well within the search radius of 5.
  EXPECT_NEAR(hit.position.x, 9.5f, 0.25f);
}

TEST(NavMeshBake, TopsCoveredByObstaclesAreCutOutOfTheFloor) {
  NavGeometry g;
  AddFloor(g);
  AddBox(g, {0, 0.5f, 0}, {4, 1, 4}, false);  // a table-sized block standing on the floor
  auto mesh = Bake(g);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({0, 1, 0}, hit, 10, NAV_ALL_AREAS));
  // The block's sides lie at 2 from the centre, so an agent radius of 0.5 puts the nearest floor
  // at about 2.5, and 2.3 leaves slack. Taking the larger of the two coordinates measures distance
  // from a square: a hit at (2.5, 0, 0) passes although its z is 0. The source sits at the height
  // of the block's top, so a walkable top would be found first and fail here.
  EXPECT_GE(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 2.3f) << "stands on or in the block";
  EXPECT_NEAR(hit.position.y, 0, 0.15f);
}

// Bakes of the same geometry share their rasterised tiles: a changed level must still bake its
// own mesh, and carving one mesh must leave the next bake of that level whole.
TEST(NavMeshBake, ABakeAgainIsWholeAndAChangedLevelBakesItsOwn) {
  NavGeometry open;
  AddFloor(open);
  NavGeometry blocked = open;
  AddBox(blocked, {0, 0.5f, 0}, {4, 1, 4}, false);
  // Starting 0.2 up with a radius of 0.5, the search reaches only about 0.46 sideways (the root of
  // 0.25 - 0.04), so it cannot find the floor around a hole that covers the centre.
  const auto standsAtCentre = [](NavMeshData& mesh) {
    NavMeshHit hit;
    return mesh.SamplePosition({0, 0.2f, 0}, hit, 0.5f, NAV_ALL_AREAS);
  };

  auto first = Bake(open);
  ASSERT_TRUE(standsAtCentre(*first));
  // The carve has to come before the later bakes, since they are what would show a hole leaking
  // into shared tiles.
  ASSERT_NE(first->AddCylinderObstacle({0, 0, 0}, 2, 2), 0u);
  first->UpdateCarving();
  EXPECT_FALSE(standsAtCentre(*first)) << "the carve took the centre";

  auto changed = Bake(blocked);
  EXPECT_FALSE(standsAtCentre(*changed)) << "the block's level baked as the open one";
  auto again = Bake(open);
  EXPECT_TRUE(standsAtCentre(*again)) << "the carve of the first mesh reached the next bake";
  // Compared with another fresh bake and not with the first mesh, which has been carved by now.
  EXPECT_EQ(again->PolygonCount(), Bake(open)->PolygonCount());
}

TEST(NavMeshSample, HonoursItsRadiusAsASphereNotABox) {
  NavGeometry g;
  AddFloor(g);
  auto mesh = Bake(g);
  NavMeshHit edge;
  ASSERT_TRUE(mesh->SamplePosition({15, 0, 0}, edge, 10, NAV_ALL_AREAS));
  // Points off the edge: straight up, straight out, and diagonally (out and up), where a box of
  // the radius would still reach the mesh but the sphere does not.
  const Vector3 offsets[] = {{0, 1.5f, 0}, {1.5f, 0, 0}, {0.8f, 0.8f, 0}};
  // The diagonal offset is about 1.13 long, so 97% of it is a radius of about 1.10. That is more
  // than the 0.8 along either axis, so a box test would wrongly report a hit.
  for (const Vector3& offset : offsets) {
    const Vector3 source = edge.position + offset;
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition(source, hit, 10, NAV_ALL_AREAS));
    // Copied out because the same hit object is reused by the calls below.
    const float d = hit.distance;
    EXPECT_NEAR(d, Distance(source, hit.position), 1e-4f);
    EXPECT_FALSE(mesh->SamplePosition(source, hit, d * 0.97f, NAV_ALL_AREAS)) << "offset " << offset.x << "," << offset.y;
    // The object still held a successful hit before this call, so a miss must clear the flag and
    // not just return false.
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(mesh->SamplePosition(source, hit, d * 1.03f, NAV_ALL_AREAS));
    EXPECT_LE(hit.distance, d * 1.03f);
  }
}

// Random points around the two-floor level, each sampled with a random radius: a hit lies on the
// mesh within the radius and is the nearest mesh point (no point of a dense set found on the mesh
// is nearer); a miss means the nearest mesh point lies beyond the radius.
TEST(NavMeshSample, HitsLieWithinTheRadiusAndMissesHaveNothingThatNear) {
  auto mesh = Bake(TwoFloors());
  std::vector<Vector3> meshPoints;
  // Steps of 0.25 are exact in binary, so both loops reach their end values: 129 by 89 positions
  // at two heights, 22962 samples.
  for (float x = -16; x <= 16; x += 0.25f) {
    for (float z = -11; z <= 11; z += 0.25f) {
      for (float y : {0.0f, 3.0f}) {
        NavMeshHit on;
        if (mesh->SamplePosition({x, y, z}, on, 0.2f, NAV_ALL_AREAS)) meshPoints.push_back(on.position);
      }
    }
  }
  // With no points collected, the closest known distance would stay infinite and the nearest-point
  // check below would pass for any answer.
  ASSERT_GT(meshPoints.size(), 3000u);
  std::mt19937 random(3);
  auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  int hits = 0, misses = 0;
  for (int i = 0; i < 1500; ++i) {
    // The checks hold for any point, so it does not matter in which order the compiler evaluates
    // the three draws.
    const Vector3 source(between(-18, 18), between(-2, 6), between(-13, 13));
    const float radius = between(0.05f, 4);
    NavMeshHit nearest, hit;
    ASSERT_TRUE(mesh->SamplePosition(source, nearest, 1000, NAV_ALL_AREAS));
    float closestKnown = INFINITY;
    for (const Vector3& p : meshPoints) closestKnown = std::min(closestKnown, Distance(source, p));
    // The bound is one-sided because the collected points have gaps between them: the true nearest
    // point may be closer than all of them, but never farther than the closest one.
    ASSERT_LE(nearest.distance, closestKnown + 1e-4f) << "not the nearest point";

    if (mesh->SamplePosition(source, hit, radius, NAV_ALL_AREAS)) {
      ++hits;
      EXPECT_LE(hit.distance, radius);
      EXPECT_NEAR(hit.distance, Distance(source, hit.position), 1e-4f);
      EXPECT_NEAR(hit.distance, nearest.distance, 1e-3f);
      NavMeshHit again;
      EXPECT_TRUE(mesh->SamplePosition(hit.position, again, 0.01f, NAV_ALL_AREAS)) << "not on the mesh";
    } else {
      ++misses;
      EXPECT_GT(nearest.distance, radius);
      EXPECT_FALSE(hit.hit);
    }
  }
  // Both branches must be exercised often, or a sampler that gives the same answer every time
  // could pass.
  EXPECT_GT(hits, 200);
  EXPECT_GT(misses, 200);
}

TEST(NavMeshSample, FindsTheNearestPointEvenFarAway) {
  NavGeometry g;
  AddFloor(g);
  auto mesh = Bake(g);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({0, 60, 0}, hit, 100, NAV_ALL_AREAS));
  // Position is checked apart from distance because from 60 up a sideways error hardly shows in
  // the length: 0.3 off adds less than 0.001.
  EXPECT_NEAR(hit.position.x, 0, 0.3f);
  EXPECT_NEAR(hit.position.z, 0, 0.3f);
  EXPECT_NEAR(hit.distance, 60, 0.2f);
  EXPECT_FALSE(mesh->SamplePosition({0, 60, 0}, hit, 59, NAV_ALL_AREAS));
}

TEST(NavMeshSample, AreaMaskWithoutTheWalkableAreaFindsNothing) {
  NavGeometry g;
  AddFloor(g);
  auto mesh = Bake(g);
  NavMeshHit hit;
  // The mask holds one bit per area, and this one sets every bit except the walkable area's.
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, hit, 2, ~(1 << NAV_WALKABLE_AREA)));
  EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, hit, 2, 1 << NAV_WALKABLE_AREA));
}

TEST(NavMeshRaycast, StopsAtTheWallAndPassesThroughTheGap) {
  auto mesh = Bake(WallWithGap());
  NavMeshHit hit;
  EXPECT_TRUE(mesh->Raycast({-5, 0, 0}, {5, 0, 0}, hit, NAV_ALL_AREAS));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -0.7f, 0.25f);  // wall face minus the agent radius
  // From x = -5 to the stop at -0.7 is 4.3.
  EXPECT_NEAR(hit.distance, 4.3f, 0.25f);
  // The normal points back towards the side the ray came from.
  EXPECT_NEAR(hit.normal.x, -1, 0.05f);

  // A ray that gets through still fills in the hit: the position is its end and the distance its
  // full length, with only the flag left false.
  EXPECT_FALSE(mesh->Raycast({-5, 0, 7}, {5, 0, 7}, hit, NAV_ALL_AREAS));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.position.x, 5, 1e-3f);
  EXPECT_NEAR(hit.distance, 10, 0.05f);
}

TEST(NavMeshRaycast, FromOffTheMeshIsBlockedWhereItStarts) {
  auto mesh = Bake(WallWithGap());
  NavMeshHit hit;
  EXPECT_TRUE(mesh->Raycast({-5, 8, 0}, {-3, 8, 0}, hit, NAV_ALL_AREAS));
  EXPECT_EQ(hit.distance, 0);
}

TEST(NavMeshPathing, GoesAroundTheWallThroughTheGap) {
  auto mesh = Bake(WallWithGap());
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, NAV_ALL_AREAS, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, at least one bend and the end; two corners would mean a straight line through the wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5, 1e-3f);
  EXPECT_NEAR(path.corners.back().x, 5, 1e-3f);
  bool throughGap = false;
  for (const Vector3& c : path.corners) throughGap |= std::abs(c.x) < 1 && c.z > 6 && c.z < 8;
  EXPECT_TRUE(throughGap);
  // The path must reach at least z = 6 to enter the gap, and two legs of hypot(5, 6), about 7.81
  // each, give 15.6. The straight line would be only 10.
  EXPECT_GT(PathLength(path), 2 * std::hypot(5.0f, 6.0f) - 0.5f);
}

TEST(NavMeshPathing, UnreachableGoalGivesAPartialPathToTheNearestReachablePoint) {
  NavGeometry g = WallWithGap();
  AddBox(g, {0, 1, 7}, {0.4f, 2, 2}, false);  // closes the gap
  auto mesh = Bake(g);
  NavMeshPath path;
  // A partial path still counts as success, so callers have to look at the status to know whether
  // the goal was reached.
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, NAV_ALL_AREAS, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().x, 0);
}

TEST(NavMeshTwoFloors, SamplesStayOnTheirFloor) {
  auto mesh = Bake(TwoFloors());
  const struct {
    Vector3 source;
    float floorY;
  } cases[] = {{{5, 0.3f, 0}, 0}, {{5, 1.2f, 0}, 0}, {{5, 3.3f, 0}, 3}, {{5, 2.7f, 5}, 3}, {{-10, 0.2f, 0}, 0}};
  for (const auto& c : cases) {
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition(c.source, hit, 5, NAV_ALL_AREAS));
    EXPECT_NEAR(hit.position.y, c.floorY, 0.2f) << "from y " << c.source.y;
    EXPECT_NEAR(hit.position.x, c.source.x, 0.05f);
  }
}

TEST(NavMeshTwoFloors, RaysOnTheGroundPassUnderTheUpperFloorAndUpperRaysStopAtItsEdge) {
  auto mesh = Bake(TwoFloors());
  NavMeshHit hit;
  EXPECT_FALSE(mesh->Raycast({-5, 0, 0}, {8, 0, 0}, hit, NAV_ALL_AREAS));
  EXPECT_NEAR(hit.position.y, 0, 0.15f);
  EXPECT_TRUE(mesh->Raycast({5, 3, 0}, {-5, 3, 0}, hit, NAV_ALL_AREAS));
  EXPECT_NEAR(hit.position.x, 0.5f, 0.3f);
  EXPECT_NEAR(hit.position.y, 3, 0.15f);
  // Across the ramp halfway up: it stops at the ramp's side, at the ramp's height there.
  EXPECT_TRUE(mesh->Raycast({-4, 1.5f, -8}, {-4, 1.5f, -2}, hit, NAV_ALL_AREAS));
  EXPECT_NEAR(hit.position.z, -6.5f, 0.3f);
  EXPECT_NEAR(hit.position.y, 1.5f, 0.15f);
}

TEST(NavMeshTwoFloors, PathUpstairsTakesTheRamp) {
  auto mesh = Bake(TwoFloors());
  NavMeshPath path;
  // The goal is 3 straight above the start, yet the way there is more than 30 long, so a planner
  // that ignored height would give a far shorter path.
  ASSERT_TRUE(mesh->CalculatePath({5, 0, 5}, {5, 3, 5}, NAV_ALL_AREAS, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners.front().y, 0, 0.15f);
  EXPECT_NEAR(path.corners.back().y, 3, 0.15f);
  bool viaRamp = false;
  for (const Vector3& c : path.corners) viaRamp |= c.x < 0 && c.z < -5;
  EXPECT_TRUE(viaRamp);
  EXPECT_GT(PathLength(path), 30);
}

}  // namespace
