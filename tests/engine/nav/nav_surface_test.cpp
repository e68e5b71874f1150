/*
 * Checks how a navigation mesh comes and goes with the scene that holds its surface: baked on load
 * or when built into a running scene, dropped on unload, refused when nothing is walkable, and
 * baked on request for objects made in code. Most tests use LevelWorld, which ties an engine to
 * scene files from the fixtures and steps it by hand. Results are read in two ways: through the
 * static NavMesh queries, which take no engine, and through the NavigationSystem of the test's own
 * engine, which tells which mesh is active.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"

using namespace engine;

namespace {

constexpr float DT = 1 / 60.0f;

// An engine whose scenes come from the navigation fixtures.
struct LevelWorld {
  Engine engine;
  Scene* scene = nullptr;

  // The builder captures this, as does the callback in Load, so a LevelWorld has to stay at one
  // address for as long as its engine runs.
  LevelWorld() {
    Content::SetRoot(std::filesystem::path(HH_TEST_FIXTURES) / "nav");
    InstallNavigation(engine);
    engine.scenes().SetSceneBuilder([this](Scene& s, const std::string& key, std::string& error) {
      return BuildSceneFromContent(engine, s, key, error);
    });
  }
  // The callback fills scene while the two steps run. It is not cleared first, so a true result
  // proves this load only if no earlier one has filled it.
  bool Load(const std::string& key) {
    engine.scenes().LoadSceneAsync(key, [this](Scene* loaded) { scene = loaded; });
    engine.Step(DT);
    engine.Step(DT);
    return scene != nullptr;
  }
  NavMeshAgent* Walker() const {
    GameObject* o = engine.FindGameObject("Walker");
    return o ? o->GetComponent<NavMeshAgent>() : nullptr;
  }
};

TEST(NavSurface, LevelBakesItsStaticBoxesWhenItLoads) {
  LevelWorld world;
  ASSERT_TRUE(world.Load("NavWalls"));
  NavMeshHit hit;
  // Floor, walls and the static table are baked; the trigger and the crate with a body are not.
  ASSERT_TRUE(NavMesh::SamplePosition({-8, 0, 0}, hit, 0.5f));
  EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas));
  // Accepts a stop anywhere from x = -0.95 to x = -0.45, on the near side of x = 0.
  EXPECT_NEAR(hit.position.x, -0.7f, 0.25f);
  EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, 5}, hit, 0.1f)) << "the trigger blocked the floor";
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, -5}, hit, 0.1f)) << "the crate blocked the floor";
  ASSERT_TRUE(NavMesh::SamplePosition({5, 1, 5}, hit, 5));
  // The larger of the two offsets measures a square around (5, 5), not a circle: a hit at (5, 7)
  // gives 2 and passes, one at (6.5, 6.5) gives 1.5 and fails though it lies 2.12 away.
  EXPECT_GT(std::max(std::abs(hit.position.x - 5), std::abs(hit.position.z - 5)), 1.9f) << "on the table";

  // The agent was read from the level before the mesh existed and still found its place.
  NavMeshAgent* walker = world.Walker();
  ASSERT_TRUE(walker);
  EXPECT_TRUE(walker->isOnNavMesh());
  EXPECT_EQ(walker->speed, 4);
  ASSERT_TRUE(walker->SetDestination({5, 0, 0}));
  // The cap of 600 steps is ten seconds, 40 units at speed 4, so a stuck walker ends the loop and
  // fails the position check below.
  for (int i = 0; i < 600 && walker->remainingDistance() > 0.01f; ++i) world.engine.Step(DT);
  EXPECT_LT(Distance(walker->transform().position(), {5, 0, 0}), 0.05f);
}

TEST(NavSurface, LevelBuiltIntoAnAwakeSceneBakesOnceAllItsObjectsExist) {
  // Objects built into the running main scene wake one by one, the surface before the floor and
  // walls that follow it in the file; the mesh must still hold them all.
  LevelWorld world;
  std::string error;
  // Builds straight into the main scene without Load, so world.scene stays null here and objects
  // are found through the engine.
  ASSERT_TRUE(BuildSceneFromContent(world.engine, world.engine.scenes().mainScene(), "NavWalls", error)) << error;
  NavMeshSurface* surface = world.engine.FindObjectOfType<NavMeshSurface>();
  ASSERT_TRUE(surface);
  EXPECT_EQ(NavigationSystem::Of(world.engine)->ActiveMeshId(), surface->meshId());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({-8, 0, 0}, hit, 0.5f));
  EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas)) << "the walls are missing";
  NavMeshAgent* walker = world.Walker();
  ASSERT_TRUE(walker);
  // The mesh queries above pass with no step since the build; the agent is given one frame before
  // it is asked.
  world.engine.Step(DT);
  EXPECT_TRUE(walker->isOnNavMesh());
}

TEST(NavSurface, UnloadingTheLevelTakesItsMeshAlong) {
  LevelWorld world;
  ASSERT_TRUE(world.Load("NavWalls"));
  NavigationSystem* nav = NavigationSystem::Of(world.engine);
  ASSERT_TRUE(nav->ActiveMesh());
  world.engine.scenes().UnloadScene(world.scene->handle());
  world.engine.Step(DT);
  EXPECT_FALSE(nav->ActiveMesh());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({-8, 0, 0}, hit, 1));
}

TEST(NavSurface, LevelWithNothingWalkableFailsToLoadNamingItsFileObjectAndField) {
  LevelWorld world;
  // Has to exist before the load, whose messages it is there to catch.
  LogCapture log;
  EXPECT_FALSE(world.Load("NavNoFloor"));
  EXPECT_TRUE(log.Contains("NavNoFloor.json: object 'Navigation', field 'NavMeshSurface'")) << log.lines().size();
  EXPECT_TRUE(log.Contains("navigation mesh is empty"));
  // Nothing of the level stays behind: no mesh, no objects, and the engine runs on.
  NavigationSystem* nav = NavigationSystem::Of(world.engine);
  EXPECT_TRUE(!nav || !nav->ActiveMesh());
  EXPECT_EQ(world.engine.FindGameObject("Pillar"), nullptr);
  NavMeshHit hit;
  // The wide radius of 10 would also catch leftover mesh well away from the origin.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10));
  world.engine.Step(DT);
  // The same level with a floor loads.
  ASSERT_TRUE(world.Load("NavWalls"));
  EXPECT_TRUE(NavMesh::SamplePosition({-8, 0, 0}, hit, 0.5f));
}

TEST(NavSurface, BrokenBakeSettingsAreALoadErrorNamingTheField) {
  LevelWorld world;
  LogCapture log;
  const Json level = Json::parse(R"({"objects": [{"name": "Navigation",
      "components": [{"type": "NavMeshSurface", "tileSize": 1000}]}]})");
  LoadContext context(world.engine, "Broken.json");
  BuildObject(level["objects"][0], world.engine, context, nullptr);
  EXPECT_FALSE(context.ok());
  EXPECT_NE(context.ErrorText().find("tileSize"), std::string::npos) << context.ErrorText();
}

TEST(NavSurface, LevelMadeInCodeIsBakedOnRequest) {
  Engine engine;
  GameObject& floor = engine.CreateGameObject("Floor");
  // Half the height of 0.5 above the centre at -0.25 puts the top of the floor at y = 0, where the
  // queries sample.
  floor.transform().SetPosition({0, -0.25f, 0});
  floor.AddComponent<BoxCollider>().SetSize({10, 0.5f, 10});
  NavMeshSurface& surface = engine.CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1)) << "the floor is not walkable yet";
  // Set ahead of BuildNavMesh, the one bake this test asks for.
  floor.GetComponent<BoxCollider>()->SetWalkable(true);
  surface.BuildNavMesh();
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1));
  EXPECT_EQ(NavigationSystem::Of(engine)->ActiveMeshId(), surface.meshId());
}

}  // namespace
