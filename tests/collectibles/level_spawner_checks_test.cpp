// The validator's spawner checks: on a small level written for the test, each kind of mistake is
// one error naming the spawner; on every shipped level, there is none.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/content.h"
#include "engine/assets/level_file.h"
#include "engine/assets/level_spawner_checks.h"
#include "engine/assets/level_validation.h"
#include "engine/core/engine.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "support/temp_dir.h"

namespace {

using engine::LevelCheckReport;

// Loads `key` from `root` as the game does and runs the spawner checks on it.
LevelCheckReport CheckSpawnersOf(const std::filesystem::path& root, const std::string& key) {
  // The content root is shared by the whole process, so it is kept here and put back at the end
  // for the tests that follow. Only EXPECT checks stand in between, and these do not return early,
  // so a failed load still reaches the line that restores it.
  const std::filesystem::path before = engine::Content::Root();
  engine::Content::SetRoot(root);
  LevelCheckReport report;
  std::string error;
  const std::optional<engine::Json> json = engine::Content::ReadJson(engine::Content::LevelFile(key), error);
  EXPECT_TRUE(json) << error;
  {
    // The inner block destroys the engine, and the loaded scene with it, before the content root
    // changes back. The report holds its own strings and outlives both.
    engine::Engine engine;
    // Physics, navigation and the templates are set up before the load is requested, so they are
    // in place when the scene is built.
    engine::InstallPhysics(engine);
    engine::InstallNavigation(engine);
    engine::RegisterContentTemplates(engine);
    engine::Scene* loaded = nullptr;
    engine.scenes().SetSceneBuilder([&engine](engine::Scene& scene, const std::string& k, std::string& e) {
      return engine::BuildSceneFromContent(engine, scene, k, e);
    });
    engine.scenes().LoadSceneAsync(key, [&loaded](engine::Scene* scene) { loaded = scene; });
    // The load is only requested above; this step carries it out and runs the callback that sets
    // the scene pointer.
    engine.Step(1.0f / 60.0f);
    EXPECT_NE(loaded, nullptr) << key;
    // If the file or the scene is missing, the failure is already recorded above and the report
    // comes back empty.
    if (json && loaded) {
      const engine::LevelFile file(engine::Content::LevelFile(key).string(), *json);
      engine::level_checks::CheckSpawners(file, *loaded, report);
    }
  }
  engine::Content::SetRoot(before);
  return report;
}

// Tells whether a single error holds both the object's path and the given words. The quotes around
// the path keep 'Pickups/Row' from matching a longer name that starts the same way. Empty words
// match any text, which asks for any error at all about the object.
bool Mentions(const LevelCheckReport& report, const std::string& object, const std::string& words) {
  for (const std::string& e : report.errors) {
    if (e.find("'" + object + "'") != std::string::npos && e.find(words) != std::string::npos) return true;
  }
  return false;
}

TEST(LevelSpawnerChecksTest, EachMistakeOfASpawnerIsOneErrorNamingIt) {
  testing_support::TempDir root;
  // The folders come first because a file stream does not create them. Each stream below is a
  // temporary that closes at the end of its statement, so the files are complete before they are
  // read.
  std::filesystem::create_directories(root / "levels");
  std::filesystem::create_directories(root / "data");
  std::ofstream(root / "data" / "Coin.json") << R"({"containedResourses": [{"collectibleType": "Gold"}]})";
  // The floor reaches 12 units from the origin, with its top at height 0. One spawner at x 60 is
  // far outside it, and another stands within the plant's box, which rises from 0 to 1.5 around
  // the same spot. The row begins at x -9 and ends well past the edge, so its first two items are
  // on the floor and its last two are not.
  std::ofstream(root / "levels" / "Level1.json") << R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [24, 1, 24], "walkable": true}]},
    {"name": "Wall", "layer": "Wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [4, 3, 4]}]},
    {"name": "NavMesh", "components": [{"type": "NavMeshSurface"}]},
    {"name": "Pickups", "children": [
      {"name": "Fine", "position": [-8, 0, -8], "components": [{"type": "DirectSpawner", "collectibleParameter": "Coin"}]},
      {"name": "NoKind", "position": [8, 0, -8], "components": [{"type": "DirectSpawner"}]},
      {"name": "OffTheFloor", "position": [60, 0, 0], "components": [{"type": "DirectSpawner", "collectibleParameter": "Coin"}]},
      {"name": "InThePlant", "position": [8, 0, 8], "components": [{"type": "DirectSpawner", "collectibleParameter": "Coin"}]},
      {"name": "Plant", "position": [8, 0.75, 8], "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "BoxCollider", "size": [1.2, 1.5, 1.2]}]},
      {"name": "Row", "position": [-9, 0, 9], "components": [{"type": "LineSpawner", "amount": 4,
        "startPoint": "Pickups/Row/Start", "endPoint": "Pickups/Row/End", "collectibleParameter": "Coin"}],
        "children": [{"name": "Start"}, {"name": "End", "position": [40, 0, 0]}]}
    ]}
  ]})";
  const LevelCheckReport report = CheckSpawnersOf(root.path(), "Level1");
  EXPECT_FALSE(Mentions(report, "Pickups/Fine", ""));
  EXPECT_TRUE(Mentions(report, "Pickups/NoKind", "names no collectible kind"));
  EXPECT_TRUE(Mentions(report, "Pickups/OffTheFloor", "off its spot"));
  EXPECT_TRUE(Mentions(report, "Pickups/InThePlant", "inside a wall or furniture"));
  EXPECT_TRUE(Mentions(report, "Pickups/Row", "item 2"));  // the row runs on past the floor
  EXPECT_TRUE(Mentions(report, "Pickups/Row", "item 3"));
  EXPECT_FALSE(Mentions(report, "Pickups/Row", "item 0"));
  // One error each for NoKind, OffTheFloor and InThePlant, and two for the row. The exact count
  // also shows that no other object draws an error.
  EXPECT_EQ(report.errors.size(), 5u) << ::testing::PrintToString(report.errors);
}

TEST(LevelSpawnerChecksTest, EveryShippedLevelsSpawnersLayTheirItemsOnTheMeshInTheOpen) {
  for (const std::string& key : engine::ListLevelKeys(HH_SOURCE_CONTENT_DIR)) {
    // Each level is loaded into an engine of its own, and an EXPECT lets the remaining levels be
    // checked after one has failed.
    const LevelCheckReport report = CheckSpawnersOf(HH_SOURCE_CONTENT_DIR, key);
    EXPECT_TRUE(report.errors.empty()) << key << ":\n" << ::testing::PrintToString(report.errors);
  }
}

}  // namespace
