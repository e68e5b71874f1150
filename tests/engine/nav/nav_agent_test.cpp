/*
 * Walks agents over small baked levels and checks where they go, how far they say is left and how
 * they stop. NavWorld builds an engine, installs navigation and adds one mesh; a test then places
 * agents, gives them destinations and steps frames. SetDestination finds its path at once, while
 * walking, braking and turning happen in the steps. An agent keeps its own position on the mesh,
 * nextPosition, next to the one in its transform, and several tests check which of the two follows
 * the other. The last tests cover allocations and repeatability.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"
#include "nav_test_levels.h"

using namespace engine;
using namespace nav_test;

namespace {

// The time limits in the tests are counted in these steps: 60 frames are one second.
constexpr float DT = 1 / 60.0f;

// An engine with navigation and one baked level.
struct NavWorld {
  // Members are built in this order: navigation needs the engine, and the mesh is added through
  // the navigation system.
  Engine engine;
  NavigationSystem& nav = InstallNavigation(engine);
  NavMeshId mesh;

  explicit NavWorld(const NavGeometry& level) : mesh(nav.AddNavMesh(Bake(level))) {}

  NavMeshAgent& Agent(const Vector3& at, const char* name = "agent") {
    GameObject& o = engine.CreateGameObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }
  // Steps until `done` or `maxFrames`; returns the frames stepped.
  template <class Done>
  int RunUntil(Done done, int maxFrames) {
    // `done` is asked before each step, so a condition that already holds returns 0. A result
    // equal to maxFrames means the limit ran out. Some callers also use `done` to record something
    // on every frame.
    int frames = 0;
    while (frames < maxFrames && !done()) {
      engine.Step(DT);
      ++frames;
    }
    return frames;
  }
  void Run(int frames) {
    RunUntil([] { return false; }, frames);
  }
};

TEST(NavAgent, ReachesItsDestinationAndReportsTheDistanceLeftAlongThePath) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.isOnNavMesh());
  const Vector3 goal(5, 0, 0);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, goal, NavMesh::AllAreas, path));
  ASSERT_TRUE(agent.SetDestination(goal));
  // Checked before any step: the path and its length are known as soon as SetDestination returns.
  EXPECT_NEAR(agent.remainingDistance(), PathLength(path), 0.01f);
  world.Run(1);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(agent.remainingDistance(), PathLength(path), 0.1f);

  float previous = agent.remainingDistance();
  bool crossedOutsideTheGap = false;
  const int frames = world.RunUntil(
      [&] {
        const Vector3 p = agent.transform().position();
        // The wall stands at x = 0 with its opening from z = 6 to 8. Being within 0.2 of the
        // wall's middle at another z means the agent went through it.
        crossedOutsideTheGap |= std::abs(p.x) < 0.2f && (p.z < 6 || p.z > 8);
        EXPECT_LE(agent.remainingDistance(), previous + 1e-3f);
        previous = agent.remainingDistance();
        // Both parts are needed, since an agent can be at the goal and still be moving.
        return agent.remainingDistance() < 0.01f && Magnitude(agent.velocity()) < 0.01f;
      },
      1200);
  // Fewer than 1200 frames shows that the agent arrived and the run did not merely time out.
  EXPECT_LT(frames, 1200);
  EXPECT_FALSE(crossedOutsideTheGap);
  EXPECT_LT(Distance(agent.transform().position(), goal), 0.05f);
  // Time taken fits the path length at the agent's speed (plus starting and braking).
  EXPECT_GT(frames * DT, PathLength(path) / agent.speed);
  EXPECT_LT(frames * DT, PathLength(path) / agent.speed + 1.5f);
}

TEST(NavAgent, DestinationChangedMidWalkReplacesThePathAtOnce) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, -5});
  ASSERT_TRUE(agent.SetDestination({5, 0, -5}));  // through the gap, far to the north
  world.Run(60);
  ASSERT_GT(agent.transform().position().z, -4.5f);
  const float eastAtChange = agent.transform().position().x;
  // Going on towards the gap for no more than it takes to brake from full speed.
  const float coasting = agent.speed * agent.speed / (2 * agent.acceleration);
  const Vector3 goal(-8, 0, -8);  // behind it, on its own side of the wall
  ASSERT_TRUE(agent.SetDestination(goal));
  NavMeshPath fresh;
  // The comparison path starts from where the agent is now, not from its first position, as a new
  // path must.
  ASSERT_TRUE(NavMesh::CalculatePath(agent.nextPosition(), goal, NavMesh::AllAreas, fresh));
  EXPECT_NEAR(agent.remainingDistance(), PathLength(fresh), 0.01f);
  float farthestEast = eastAtChange;
  world.RunUntil(
      [&] {
        farthestEast = std::max(farthestEast, agent.transform().position().x);
        return agent.remainingDistance() < 0.01f && Magnitude(agent.velocity()) < 0.01f;
      },
      600);
  EXPECT_LT(farthestEast, eastAtChange + coasting) << "still walked the old path towards the gap";
  EXPECT_LT(Distance(agent.transform().position(), goal), 0.05f);
}

TEST(NavAgent, StopsAtItsStoppingDistance) {
  for (const float stoppingDistance : {0.0f, 1.5f, 3.0f}) {
    // A fresh world each time, so the agent starts from the same place. The way is a straight 10
    // units along z; with a stopping distance of 1.5 it should end near z = 3.5.
    NavWorld world(WallWithGap());
    NavMeshAgent& agent = world.Agent({-5, 0, -5});
    agent.stoppingDistance = stoppingDistance;
    agent.acceleration = 20;
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    world.Run(300);
    EXPECT_NEAR(agent.remainingDistance(), stoppingDistance, 0.15f) << stoppingDistance;
    EXPECT_NEAR(Distance(agent.transform().position(), {-5, 0, 5}), stoppingDistance, 0.15f);
    EXPECT_LT(Magnitude(agent.velocity()), 0.01f);
  }
}

TEST(NavAgent, DestinationInsideAWallLeadsToTheNearestReachablePoint) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({0, 1, -3}));  // inside the wall
  // The nearest walkable point lies on the agent's own side, a little clear of the wall face.
  EXPECT_NEAR(agent.destination().x, -0.7f, 0.25f);
  world.Run(400);
  EXPECT_LT(Distance(agent.transform().position(), agent.destination()), 0.05f);
}

TEST(NavAgent, UnreachableDestinationGivesAPartialPathEndingAtTheWall) {
  NavGeometry closed = WallWithGap();
  // Centred on z = 7 and 2 long, the box fills the opening from 6 to 8 and cuts the level in two.
  AddBox(closed, {0, 1, 7}, {0.4f, 2, 2}, false);
  NavWorld world(closed);
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Run(400);
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(agent.transform().position().x, -0.7f, 0.25f);
}

TEST(NavAgent, StoppedAgentBrakesAndResumesItsPath) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, -8});
  agent.acceleration = 50;
  ASSERT_TRUE(agent.SetDestination({-5, 0, 8}));
  world.Run(60);
  agent.isStopped = true;
  // Half a second to brake. Only after that is the position noted, so the comparison below does
  // not count the braking distance.
  world.Run(30);
  const Vector3 held = agent.transform().position();
  world.Run(60);
  EXPECT_LT(Distance(agent.transform().position(), held), 1e-3f);
  EXPECT_TRUE(agent.hasPath());
  agent.isStopped = false;
  world.Run(400);
  EXPECT_LT(Distance(agent.transform().position(), {-5, 0, 8}), 0.05f);
}

TEST(NavAgent, WithoutPositionUpdatesOnlyTheNextPositionMoves) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, -8});
  agent.updatePosition = false;
  agent.updateRotation = false;
  const Quaternion rotation = agent.transform().rotation();
  ASSERT_TRUE(agent.SetDestination({-5, 0, 8}));
  world.Run(120);
  // Exact equality, because the transform must not be written at all, not just stay close.
  EXPECT_EQ(agent.transform().position(), Vector3(-5, 0, -8));
  EXPECT_EQ(agent.transform().rotation(), rotation);
  EXPECT_GT(agent.nextPosition().z, -3);
  // Turned back on, the transform jumps to the agent rather than the other way round.
  agent.updatePosition = true;
  world.Run(1);
  EXPECT_NEAR(agent.transform().position().z, agent.nextPosition().z, 1e-4f);
  EXPECT_GT(agent.transform().position().z, -3);
}

TEST(NavAgent, TurnsTowardsWhereItGoesAtItsAngularSpeed) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, -5});
  agent.angularSpeed = 90;
  agent.acceleration = 100;
  ASSERT_TRUE(agent.SetDestination({-9, 0, -5}));  // to the left: -x, a 90 degree turn from +z
  world.Run(30);  // half a second: at most 45 degrees
  // Facing +z is 0 degrees and facing -x is 270, so a left turn counts down from 360 and is at 315
  // half-way.
  EXPECT_NEAR(agent.transform().eulerAngles().y, 360 - 45, 2.0f);
  // With the first 30 frames this makes 1.5 seconds, enough for the whole 90 degrees, which take
  // one second.
  world.Run(60);
  const Vector3 forward = agent.transform().forward();
  EXPECT_NEAR(forward.x, -1, 0.01f);
}

TEST(NavAgent, WarpMovesAtOnceAndDropsThePathButNotOntoNothing) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
  world.Run(10);
  ASSERT_TRUE(agent.Warp({5, 0.2f, -5}));
  EXPECT_NEAR(agent.transform().position().x, 5, 1e-3f);
  // Asked for at 0.2 above the floor, the agent is put down on the mesh.
  EXPECT_NEAR(agent.transform().position().y, 0, 0.15f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
  // Had the old destination survived the warp, the agent would walk off during these frames.
  world.Run(30);
  EXPECT_NEAR(agent.transform().position().x, 5, 1e-3f);

  EXPECT_FALSE(agent.Warp({50, 0, 0}));  // off the level
  EXPECT_FALSE(agent.Warp({NAN, 0, 0}));
  // A refused warp changes nothing: the agent stays at the last good place and stays on the mesh.
  EXPECT_NEAR(agent.transform().position().x, 5, 1e-3f);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavAgent, MoveSlidesAlongTheWallInsteadOfPassingIt) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-2, 0, 0});
  // Unhindered this would end at x = 2 beyond the wall. The x part is stopped there while the z
  // part is kept in full.
  agent.Move({4, 0, 1});
  EXPECT_NEAR(agent.transform().position().x, -0.7f, 0.25f);
  EXPECT_NEAR(agent.transform().position().z, 1, 0.3f);
  // No frame is stepped: Move updates the agent and its transform together.
  EXPECT_EQ(agent.nextPosition(), agent.transform().position());
}

TEST(NavAgent, MovedTransformTakesTheAgentAlongAndKeepsItsDestination) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, -8});
  ASSERT_TRUE(agent.SetDestination({-5, 0, 8}));
  world.Run(10);
  // Here the transform is moved from outside while position updates are on, so the agent follows
  // it on the next step and plans again from there.
  agent.transform().SetPosition({-8, 0, 4});
  world.Run(1);
  EXPECT_NEAR(agent.nextPosition().x, -8, 0.1f);
  world.Run(300);
  EXPECT_LT(Distance(agent.transform().position(), {-5, 0, 8}), 0.05f);
}

TEST(NavAgent, OnTheGroundUnderTheUpperFloorItStaysOnTheGroundAndClimbsByTheRamp) {
  NavWorld world(TwoFloors());
  NavMeshAgent& agent = world.Agent({8, 0, 8});
  ASSERT_TRUE(agent.isOnNavMesh());
  // The start and the goal share x and z and differ only in height, so picking the wrong floor
  // would make the agent seem to have arrived already.
  EXPECT_NEAR(agent.nextPosition().y, 0, 0.15f);
  ASSERT_TRUE(agent.SetDestination({8, 3, 8}));
  world.Run(1);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(agent.nextPosition(), {8, 3, 8}, NavMesh::AllAreas, path));
  EXPECT_NEAR(agent.remainingDistance(), PathLength(path), 0.3f);
  bool jumpedFloors = false;
  float previousY = agent.transform().position().y;
  world.RunUntil(
      [&] {
        const float y = agent.transform().position().y;
        // Climbing the ramp changes the height only a little each frame; more than 0.3 at once
        // would be a leap between floors.
        jumpedFloors |= std::abs(y - previousY) > 0.3f;
        previousY = y;
        return agent.remainingDistance() < 0.01f;
      },
      2400);
  EXPECT_FALSE(jumpedFloors);
  EXPECT_NEAR(agent.transform().position().y, 3, 0.15f);
  EXPECT_LT(Distance(agent.transform().position(), {8, 3, 8}), 0.1f);
}

TEST(NavAgent, UnloadedMeshLeavesItsAgentsSafelyOffTheMeshUntilAnotherComes) {
  NavWorld world(WallWithGap());
  NavMeshAgent& agent = world.Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Run(10);
  world.nav.RemoveNavMesh(world.mesh);
  // Steps with the agent alive and no mesh at all, where a path kept from the old mesh would be
  // stale.
  world.Run(5);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(agent.velocity(), Vector3(0));
  const Vector3 where = agent.transform().position();
  {
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
    EXPECT_TRUE(log.Contains("not on a navigation mesh"));
  }
  NavMeshHit hit;
  // With no mesh loaded, a search radius of 5 finds nothing.
  EXPECT_FALSE(NavMesh::SamplePosition(where, hit, 5));

  world.nav.AddNavMesh(Bake(WallWithGap()));
  // No frame is stepped after the mesh is added: waiting agents are put on it at once, where they
  // stood.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(Distance(agent.nextPosition(), where), 0.01f);
}

TEST(NavAgent, DisabledAgentReadsAsOffTheMeshAndComesBackWhereItStood) {
  NavWorld world(WallWithGap());
  NavMeshAgent& first = world.Agent({-5, 0, 0}, "first");
  // Disabled before the second agent is created, so any state shared or reused between them would
  // show up in the first one's answers.
  first.SetEnabled(false);
  NavMeshAgent& second = world.Agent({5, 0, -5}, "second");
  ASSERT_TRUE(second.SetDestination({5, 0, 5}));
  world.Run(30);
  // The first must not read as moving or on a path while the second walks.
  EXPECT_FALSE(first.isOnNavMesh());
  EXPECT_EQ(first.velocity(), Vector3(0));
  EXPECT_FALSE(first.hasPath());
  EXPECT_GT(Magnitude(second.velocity()), 1);
  first.SetEnabled(true);
  EXPECT_TRUE(first.isOnNavMesh());
  EXPECT_NEAR(first.nextPosition().x, -5, 1e-3f);
  // Coming back must not disturb the path of the agent that was walking all the while.
  EXPECT_TRUE(second.hasPath());
}

TEST(NavAgent, AgentsPassThroughEachOther) {
  NavWorld world(WallWithGap());
  // Both walk the same line towards each other, so they meet head-on. Any avoidance would push
  // them off x = -5.
  NavMeshAgent& a = world.Agent({-5, 0, -6}, "a");
  NavMeshAgent& b = world.Agent({-5, 0, 6}, "b");
  ASSERT_TRUE(a.SetDestination({-5, 0, 6}));
  ASSERT_TRUE(b.SetDestination({-5, 0, -6}));
  world.Run(400);
  EXPECT_LT(Distance(a.transform().position(), {-5, 0, 6}), 0.05f);
  EXPECT_LT(Distance(b.transform().position(), {-5, 0, -6}), 0.05f);
  EXPECT_NEAR(a.transform().position().x, -5, 1e-3f) << "pushed aside";
}

TEST(NavAgent, WalkingAgentsAllocateNothingPerTick) {
  NavWorld world(TwoFloors());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    NavMeshAgent& a = world.Agent({-12.0f + static_cast<float>(i), 0, 8});
    ASSERT_TRUE(a.SetDestination({8, 3, 8.0f - static_cast<float>(i) * 0.5f}));
    agents.push_back(&a);
  }
  // The frames before counting let path finding and first-time growth of buffers finish, so only
  // steady walking is measured.
  world.Run(5);
  testing_support::AllocationScope scope;
  float read = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // Updates navigation directly, not through engine.Step, so the count covers the agents and
    // nothing else in the engine.
    world.nav.Update(DT);
    for (NavMeshAgent* a : agents) read += a->remainingDistance() + Magnitude(a->velocity());
  }
  EXPECT_EQ(scope.Count(), 0);
  // Shows that the agents really were under way; agents standing idle would pass the allocation
  // check without proving anything.
  EXPECT_GT(read, 0);
}

// Builds a new world on each call and returns the final positions in creation order. The speeds
// rise from 2 to 4.75 and the starts and goals are spread out, so the agents take different
// routes, some of them through the gap.
std::vector<Vector3> RunCrowd() {
  NavWorld world(WallWithGap());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 12; ++i) {
    NavMeshAgent& a = world.Agent({-8.0f + i * 0.3f, 0, -8.0f + i * 1.3f});
    a.speed = 2.0f + 0.25f * static_cast<float>(i);
    a.SetDestination({6.0f - i * 0.5f, 0, 8.0f - i * 1.1f});
    agents.push_back(&a);
  }
  world.Run(240);
  std::vector<Vector3> positions;
  for (NavMeshAgent* a : agents) positions.push_back(a->transform().position());
  return positions;
}

// Compares the positions exactly, without tolerance. Dependence on memory addresses, leftover
// state or uninitialised values could make the two runs differ.
TEST(NavAgent, SameStartGivesTheSameMoves) { EXPECT_EQ(RunCrowd(), RunCrowd()); }

}  // namespace
