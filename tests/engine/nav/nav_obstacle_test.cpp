/*
 * Runs a small engine with a level whose wall has two gaps, and checks that obstacles cut holes in
 * the mesh and that walking agents respond. Tests place or change an obstacle, step the engine so
 * that the navigation system picks the change up, and then look with a ray through a gap or at
 * where an agent crosses the wall. The near gap lies around z = 0 and the far one around z = 7, so
 * the z of the crossing tells which way the agent took.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/navigation_system.h"
#include "nav_test_levels.h"

using namespace engine;
using namespace nav_test;

namespace {

// At this step 45 frames are 0.75 s, which is how the frame counts below relate to the times on
// the components.
constexpr float DT = 1 / 60.0f;

struct ObstacleWorld {
  Engine engine;
  // Members are initialised in the order they are declared: the system needs the engine, and the
  // mesh needs the system, so these three lines must keep their order.
  NavigationSystem& nav = InstallNavigation(engine);
  NavMeshId mesh = nav.AddNavMesh(Bake(WallWithTwoGaps()));

  // Returns the live component, so a test can still set its size or timing before the next step.
  NavMeshObstacle& Obstacle(const Vector3& at, NavMeshObstacleShape shape) {
    GameObject& o = engine.CreateGameObject("obstacle");
    o.transform().SetPosition(at);
    auto& obstacle = o.AddComponent<NavMeshObstacle>();
    obstacle.shape = shape;
    obstacle.carving = true;
    return obstacle;
  }
  // A box filling the near gap.
  NavMeshObstacle& NearGapBlock() {
    // Centred at height 1 with full sizes, the box spans y 0 to 2 and z -1 to 1.
    NavMeshObstacle& block = Obstacle({0, 1, 0}, NavMeshObstacleShape::Box);
    block.size = {0.4f, 2, 2};
    return block;
  }
  NavMeshAgent& Agent(const Vector3& at) {
    GameObject& o = engine.CreateGameObject("agent");
    o.transform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(DT);
  }
  bool NearGapOpen() {
    NavMeshHit hit;
    // The ray returns true when blocked, hence the negation.
    return !NavMesh::Raycast({-3, 0, 0}, {3, 0, 0}, hit, NavMesh::AllAreas);
  }
};

// Where the agent crossed the wall line, or NaN when it never did.
struct Crossing {
  // Comparisons with NaN are false, so the range checks on z also fail when the agent never
  // crossed.
  float z = NAN;
  void Watch(const NavMeshAgent& agent, float previousX) {
    const Vector3 p = agent.transform().position();
    // Only a change of sign in x between two steps counts, and a later crossing replaces an
    // earlier one.
    if ((previousX < 0) != (p.x < 0)) z = p.z;
  }
};

// Steps until the agent arrives (at most 20 s); where it crossed the wall line.
Crossing WalkToTheEnd(ObstacleWorld& world, const NavMeshAgent& agent) {
  Crossing crossing;
  for (int i = 0; i < 1200 && agent.remainingDistance() > 0.01f; ++i) {
    // Read before the step, because Watch needs the position on both sides of it.
    const float x = agent.transform().position().x;
    world.Run(1);
    crossing.Watch(agent, x);
  }
  return crossing;
}

TEST(NavObstacle, CarvedGapMakesAgentsTakeTheOtherGap) {
  ObstacleWorld world;
  ASSERT_TRUE(world.NearGapOpen());
  world.NearGapBlock();
  world.Run(1);
  EXPECT_FALSE(world.NearGapOpen());

  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  const Crossing crossing = WalkToTheEnd(world, agent);
  EXPECT_GT(crossing.z, 6);
  EXPECT_LT(crossing.z, 8);
  EXPECT_LT(Distance(agent.transform().position(), {5, 0, 0}), 0.05f);
}

TEST(NavObstacle, ObstacleDroppedInFrontOfAWalkingAgentReroutesIt) {
  ObstacleWorld world;
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Run(45);  // well on its way to the near gap
  // The block's carved margin starts at about -0.7 (0.2 plus the radius of 0.5), so the agent is
  // still clear of it when the obstacle appears.
  ASSERT_LT(agent.transform().position().x, -1.5f);
  world.NearGapBlock();
  const Crossing crossing = WalkToTheEnd(world, agent);
  EXPECT_GT(crossing.z, 6);
  EXPECT_LT(Distance(agent.transform().position(), {5, 0, 0}), 0.05f);
}

// The plan distance from `p` to the nearest point of the path's line.
float DistanceFromPath(const NavMeshPath& path, const Vector3& p) {
  // Stays infinite for a path with fewer than two corners, which has no segment to measure.
  float best = INFINITY;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i - 1], b = path.corners[i];
    const Vector3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
    // The fraction along the segment, clamped to its ends. From (0, 0) to (10, 0), the point (3,
    // 4) gives 30 / 100 = 0.3 and a distance of 4, while (12, 0) gives 1.2, clamped to 1, and a
    // distance of 2. The small lower bound avoids dividing by zero when two corners coincide.
    const float t = std::clamp(glm::dot(ap, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    best = std::min(best, Magnitude(ap - ab * t));
  }
  return best;
}

TEST(NavObstacle, CarveAcrossAWalkingAgentsCorridorPlansItAnewFromWhereItIs) {
  ObstacleWorld world;
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Run(45);
  // Taken before the block exists, so it is the length of the way through the near gap.
  const float before = agent.remainingDistance();
  world.NearGapBlock();
  world.Run(1);
  NavMeshPath around;
  ASSERT_TRUE(NavMesh::CalculatePath(agent.nextPosition(), {5, 0, 0}, NavMesh::AllAreas, around));
  EXPECT_GT(agent.remainingDistance(), before + 8) << "still on the corridor through the blocked gap";
  // Only one frame has passed since the block was placed, so the agent must have planned again
  // within that step to match a fresh path.
  EXPECT_NEAR(agent.remainingDistance(), PathLength(around), 0.05f);
}

// Agents notice a change by the mesh's own version, so a carve made on the mesh itself (as the
// benchmarks and tools do, past the navigation system) reroutes them too.
TEST(NavObstacle, CarveMadeOnTheMeshItselfReroutesAWalkingAgent) {
  ObstacleWorld world;
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Run(45);
  NavMeshData& mesh = *world.nav.Mesh(world.mesh);
  // These are half extents, so the box matches the full size of 0.4, 2, 2 that NearGapBlock uses.
  ASSERT_NE(mesh.AddBoxObstacle({0, 1, 0}, {0.2f, 1, 1}, 0), 0u);  // the near gap
  ASSERT_TRUE(mesh.UpdateCarving());
  const Crossing crossing = WalkToTheEnd(world, agent);
  EXPECT_GT(crossing.z, 6);
  EXPECT_LT(Distance(agent.transform().position(), {5, 0, 0}), 0.05f);
}

// The corridor has one author, the agent's own planner: a carve elsewhere renews the tiles under
// the agent's corridor and the planner plans the same way again; nothing else turns it aside.
TEST(NavObstacle, AgentWalksOnlyThePathItsPlannerMade) {
  ObstacleWorld world;
  // Start and goal lie at z = -3, off the near gap, so the plan has bends for the agent to follow.
  const Vector3 start(-5, 0, -3), goal(5, 0, -3);
  NavMeshPath plan;
  ASSERT_TRUE(NavMesh::CalculatePath(start, goal, NavMesh::AllAreas, plan));
  NavMeshAgent& agent = world.Agent(start);
  ASSERT_TRUE(agent.SetDestination(goal));
  float farthestOff = 0, previous = agent.remainingDistance();
  for (int i = 0; i < 900 && agent.remainingDistance() > 0.01f; ++i) {
    if (i == 30) world.Obstacle({0, 1, 7}, NavMeshObstacleShape::Box).size = {0.4f, 2, 2};  // the far gap
    world.Run(1);
    farthestOff = std::max(farthestOff, DistanceFromPath(plan, agent.transform().position()));
    // The way left may never grow: even a brief turn towards the other gap would lengthen it.
    EXPECT_LE(agent.remainingDistance(), previous + 1e-3f) << "frame " << i;
    previous = agent.remainingDistance();
  }
  EXPECT_LT(farthestOff, 0.3f);
  EXPECT_LT(Distance(agent.transform().position(), goal), 0.05f);
}

TEST(NavObstacle, HoleGoesWhenTheObstacleIsDisabledOrDestroyed) {
  ObstacleWorld world;
  NavMeshObstacle& block = world.NearGapBlock();
  world.Run(1);
  ASSERT_FALSE(world.NearGapOpen());
  block.SetEnabled(false);
  world.Run(1);
  EXPECT_TRUE(world.NearGapOpen());
  block.SetEnabled(true);
  world.Run(1);
  EXPECT_FALSE(world.NearGapOpen());
  world.engine.Destroy(block.gameObject());
  world.Run(2);
  EXPECT_TRUE(world.NearGapOpen());
}

TEST(NavObstacle, CapsuleKeepsAgentsItsRadiusPlusTheirsAway) {
  ObstacleWorld world;
  NavMeshObstacle& pillar = world.Obstacle({-5, 1, 0}, NavMeshObstacleShape::Capsule);
  pillar.radius = 1;
  pillar.height = 2;
  world.Run(1);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, 0}, hit, 5));
  // Pillar radius 1 plus agent radius 0.5 makes 1.5, with 0.1 of slack. Using the hit's own height
  // for the centre keeps the distance horizontal.
  EXPECT_GT(Distance(hit.position, {-5, hit.position.y, 0}), 1.4f);
  EXPECT_TRUE(NavMesh::Raycast({-8, 0, 0}, {-2, 0, 0}, hit, NavMesh::AllAreas));
  // The same margin seen along the ray: -5 - 1.5 = -6.5.
  EXPECT_LT(hit.position.x, -6.3f);
}

TEST(NavObstacle, WithoutCarvingNothingIsCut) {
  ObstacleWorld world;
  // Switched off before the first step, so no hole exists that would have to be removed.
  world.NearGapBlock().carving = false;
  world.Run(2);
  EXPECT_TRUE(world.NearGapOpen());
}

TEST(NavObstacle, MovingObstacleCarvesOnlyOnceItHasStoodStill) {
  ObstacleWorld world;
  NavMeshObstacle& block = world.NearGapBlock();
  // Half a second is 30 frames, fewer than the 35 of sliding below, so each move must restart the
  // wait or the block would carve on the way.
  block.carvingTimeToStationary = 0.5f;
  world.Run(1);
  ASSERT_TRUE(block.isCarved());
  // Slide it into the far gap, a little every frame.
  for (int i = 0; i < 35; ++i) {
    // 35 steps of 0.2 add up to 7, the centre of the far gap.
    block.transform().Translate({0, 0, 0.2f});
    world.Run(1);
    EXPECT_FALSE(block.isCarved()) << "frame " << i;
  }
  EXPECT_TRUE(world.NearGapOpen());
  // 20 frames are 0.33 s, short of the half second; the next 20 bring it to 0.67 s.
  world.Run(20);
  EXPECT_FALSE(block.isCarved());
  world.Run(20);
  EXPECT_TRUE(block.isCarved());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::Raycast({-3, 0, 7}, {3, 0, 7}, hit, NavMesh::AllAreas));
}

TEST(NavObstacle, WithoutStationaryCarvingTheHoleFollowsTheObstacle) {
  ObstacleWorld world;
  NavMeshObstacle& block = world.NearGapBlock();
  block.carveOnlyStationary = false;
  world.Run(1);
  block.transform().SetPosition({0, 1, 7});
  world.Run(1);
  EXPECT_TRUE(block.isCarved());
  // The old hole must close in the same step that cuts the new one, so both gaps are checked after
  // a single frame.
  EXPECT_TRUE(world.NearGapOpen());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::Raycast({-3, 0, 7}, {3, 0, 7}, hit, NavMesh::AllAreas));
}

}  // namespace
