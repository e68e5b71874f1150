/*
 * Runs the level checker, the scene loader and the level order check on JSON content built in
 * memory and written to a temporary folder. Most tests take the level from GoodLevel(), change one
 * thing through FindObject() or Component(), and let Check() save it as Level1.json and return the
 * report. The BREAKAGES table does this once per row and looks for the object and field the report
 * must name. Because the starting level passes, an error can be traced to the edit. The last two
 * tests call the loader and CheckLevelLoop() on files in the same folder.
 */
#include "engine/assets/level_validation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "support/temp_dir.h"

using engine::CheckLevel;
using engine::Json;
using engine::LevelCheckReport;
using testing_support::TempDir;

namespace {

// Size belongs to the collider and position to the object. The walkable key is written only when
// true, so a wall has no such key at all; the NoWalkableFloor case reaches the same state by
// erasing it from the floor.
Json Box(const std::string& name, Json position, Json size, bool walkable, const char* layer = "Default") {
  Json box = {{"type", "BoxCollider"}, {"size", std::move(size)}};
  if (walkable) box["walkable"] = true;
  return {{"name", name}, {"layer", layer}, {"position", std::move(position)}, {"components", Json::array({box})}};
}

// Leaves out layer and components, so the result is a bare place. GoodLevel() adds the spawner
// components to one of these afterwards.
Json Point(const std::string& name, Json position) { return {{"name", name}, {"position", std::move(position)}}; }

// Drops the objects called `name` from a list of objects.
void Remove(Json& objects, const std::string& name) {
  // erase returns the iterator after the removed element, so the loop steps forward only past
  // objects it keeps. The search stays in the list it is given: to drop a nested object, pass its
  // parent's children.
  for (auto it = objects.begin(); it != objects.end();) it = (*it)["name"] == name ? objects.erase(it) : it + 1;
}

// A quest object as a level lists it: inactive until the match starts it.
Json Quest(const std::string& name, Json fields) { return {{"name", name}, {"active", false}, {"components", {fields}}}; }

// The side quests of the good level: the elimination, the card and the safe; a safe to break.
Json SideQuests() {
  // Quests are named by path from the top object. Their order counts: KillQuest stands first and
  // the other two follow, and the cases ADecidingQuestFirst and AnEndlessQuestLater show that
  // swapping the kinds is an error.
  Json manager = {{"type", "SideQuestManager"}, {"quests", {"SideQuests/Kill", "SideQuests/Card", "SideQuests/Safe"}}};
  return {{"name", "SideQuests"},
          {"components", {manager}},
          {"children",
           {Quest("Kill", {{"type", "KillQuest"}}), Quest("Card", {{"type", "FindQuest"}}),
            Quest("Safe", {{"type", "DestroyToiletQuest"}}),
            {{"name", "CoinSafe"}, {"position", {12, 0, -6}}, {"components", {{{"type", "QuestTarget"}, {"quest", "Safe"}}}}}}}};
}

// A playable level in the game's map square: one walkable floor, a wall in the middle, the
// manager with four characters, the point lists, the cameras, the spawner and the fall-out plane.
Json GoodLevel() {
  // The amounts 1 + 3 give the four characters the first test expects. The map square has an area
  // of 48.62 x 48.62 = 2364 and the floor 48 x 48 = 2304, about 97 percent, which is why
  // acceptance can be held above 0.95. Braces follow the nlohmann rule: a list of string and value
  // pairs becomes an object, other lists become arrays, hence the extra pair round a single
  // component.
  Json manager = {{"type", "LevelManager"},
                  {"mapCenter", {0, 0, 0}},
                  {"mapSize", 48.62},
                  {"mapCameras", {"Cameras/Station"}},
                  {"radarCamera", "Cameras/Radar"},
                  {"levelTime", 60},
                  {"characterProperty", {{{"role", "Kira"}, {"amount", 1}}, {{"role", "Human"}, {"amount", 3}}}},
                  {"characterPositions", {{{"position", {-18, 0, -18}}}}},
                  {"worldAPI", "WorldAPI"}};
  // CoinSafePoints holds three places because a SafeCoinQuest with two is reported, as the
  // TooFewCoinBoxPoints case shows.
  Json world = {{"type", "WorldAPI"},
                {"ObjectSpawnPoints", {"Points/A"}},
                {"CoinSafePoints", {"Points/A", "Points/B", "Points/C"}}};
  // A pitch of 90 degrees points the camera straight down. The checker demands this of the radar
  // camera; the RadarNotLookingDown case tilts it to 30.
  Json radar = {{"name", "Radar"},
                {"position", {0, 60, 0}},
                {"rotation", {90, 0, 0}},
                {"components", {{{"type", "Camera"}, {"enabled", false}}}}};
  // Tests reach the points by index: A is 0, B is 1 and Spawn is 3 under Points, and Radar is 1
  // under Cameras. Add new children at the end, or those edits hit the wrong object.
  Json spawnPoint = Point("Spawn", {5, 0, 5});
  spawnPoint["components"] = {{{"type", "CharacterSpawner"}}, {{"type", "SpawnAtStartLevel"}}};
  // The floor is 0.5 thick and centred at -0.25, so its top lies at y = 0, where the points are.
  // The wall runs from z = -10 to 10 on a floor that reaches 24, so one can walk round both ends
  // and the two halves stay connected.
  Json objects = Json::array({
      {{"name", "LevelManager"}, {"components", {manager}}},
      {{"name", "Spawner"}, {"components", {{{"type", "Spawner"}}}}},
      {{"name", "WorldAPI"}, {"components", {world}}},
      {{"name", "NavMesh"}, {"components", {{{"type", "NavMeshSurface"}}}}},
      {{"name", "FallBackPlane"},
       {"position", {0, -15, 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {100, 2, 100}}, {"isTrigger", true}}, {{"type", "FallBackPlane"}}}}},
      {{"name", "Cameras"}, {"children", {Point("Station", {0, 20, -30}), radar}}},
      {{"name", "Points"}, {"children", {Point("A", {10, 0, 10}), Point("B", {-10, 0, 10}), Point("C", {10, 0, -10}), spawnPoint}}},
      Box("Floor", {0, -0.25, 0}, {48, 0.5, 48}, true),
      Box("Wall", {0, 1.5, 0}, {0.3, 3, 20}, false, "Wall"),
      SideQuests(),
  });
  return {{"objects", objects}};
}

// Four walls round a square of floor, with no doorway.
void AddWalledSquare(Json& level, const std::string& stem, float cx, float cz, float side) {
  // Walls are 0.3 thick and centred on the edges of the square, so the extra 0.3 closes the
  // corners. With side 4 round (10, 10) they stand at 8 and 12, and each is 4.3 long, from 7.85 to
  // 12.15.
  const float half = side / 2, length = side + 0.3f;
  level["objects"].push_back(Box(stem + "S", {cx, 1.5, cz - half}, {length, 3, 0.3}, false, "Wall"));
  level["objects"].push_back(Box(stem + "N", {cx, 1.5, cz + half}, {length, 3, 0.3}, false, "Wall"));
  level["objects"].push_back(Box(stem + "W", {cx - half, 1.5, cz}, {0.3, 3, length}, false, "Wall"));
  level["objects"].push_back(Box(stem + "E", {cx + half, 1.5, cz}, {0.3, 3, length}, false, "Wall"));
}

// Looks at top-level objects only; nested ones are reached through the children of their parent.
// The pointer leads into the level's own array, so adding or erasing objects can invalidate it.
// Callers dereference it at once, so the name must exist.
Json* FindObject(Json& level, const std::string& name) {
  for (Json& o : level["objects"]) {
    if (o["name"] == name) return &o;
  }
  return nullptr;
}

// Returns a reference into the level, so assigning through it edits the level. The object must
// exist; a missing component throws, which gtest reports as a failed test instead of letting the
// edit pass unnoticed.
Json& Component(Json& level, const std::string& object, const std::string& type) {
  for (Json& c : (*FindObject(level, object))["components"]) {
    if (c["type"] == type) return c;
  }
  throw std::runtime_error("no " + type + " on " + object);
}

class LevelValidation : public testing::Test {
 protected:
  void SetUp() override {
    // The streams that write files do not create folders, so these must come first. Empty
    // templates and data folders matter too: with the templates folder absent, a reference to a
    // template is not checked, and MissingTemplate would find no error.
    std::filesystem::create_directories(content_ / "levels");
    std::filesystem::create_directories(content_ / "templates");
    std::filesystem::create_directories(content_ / "data");
  }
  void Write(const std::string& key, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // checker opens it.
    std::ofstream(content_ / "levels" / (key + ".json")) << text;
  }
  LevelCheckReport Check(const Json& level) {
    // Each call overwrites the same file, so a test can check several levels in turn and the file
    // name in the errors stays Level1.json.
    Write("Level1", level.dump(1));
    return CheckLevel(content_, "Level1", options_);
  }
  static std::string AllErrors(const LevelCheckReport& report) {
    std::string text;
    for (const std::string& e : report.errors) text += e + "\n";
    return text;
  }

  // Must be declared before content_, which is initialised from its path.
  TempDir dir_;
  std::filesystem::path content_ = dir_.path() / "content";
  // The two numbers are the seeds, and seedsChecked in the report counts them.
  engine::LevelCheckOptions options_{{1, 2}, false};
};

TEST_F(LevelValidation, APlayableLevelPassesAndReportsItsFigures) {
  const LevelCheckReport report = Check(GoodLevel());
  EXPECT_TRUE(report.ok()) << AllErrors(report);
  EXPECT_EQ(report.characters, 4);
  EXPECT_EQ(report.positionsNeeded, 4);
  // The minimum over the seeds must still reach the four places needed, so one lucky seed cannot
  // hide a poor one.
  EXPECT_GE(report.positionsFoundMin, 4);
  EXPECT_EQ(report.seedsChecked, 2);
  EXPECT_GT(report.navPolygons, 0);
  EXPECT_GT(report.acceptance, 0.95f);  // the floor covers nearly all of the map square
}

TEST_F(LevelValidation, TheSurveyMeasuresHowMuchOfTheMapSquareIsFloor) {
  Json level = GoodLevel();
  // Only the east half has a floor now.
  (*FindObject(level, "Floor"))["position"] = {12, -0.25, 0};
  (*FindObject(level, "Floor"))["components"][0]["size"] = {24, 0.5, 48};
  // The old fixed position at x = -18 and point B at x = -10 would now lie beyond the floor, which
  // spans x = 0 to 24. Both move east, and the cast shrinks to two because half the area leaves
  // less room to keep characters apart.
  Component(level, "LevelManager", "LevelManager")["characterPositions"] = {{{"position", {18, 0, -18}}}};
  Component(level, "LevelManager", "LevelManager")["characterProperty"] = {{{"role", "Kira"}, {"amount", 1}},
                                                                           {{"role", "Human"}, {"amount", 1}}};
  (*FindObject(level, "Points"))["children"][1]["position"] = {10, 0, 5};
  const LevelCheckReport report = Check(level);
  EXPECT_TRUE(report.ok()) << AllErrors(report);
  // The floor now covers 24 x 48 = 1152 of 2364, about 0.49, so the bounds sit on both sides of
  // that.
  EXPECT_GT(report.acceptance, 0.45f);
  EXPECT_LT(report.acceptance, 0.56f);
}

// Each broken level gives an error that names the file, the object and the field.
struct Breakage {
  // Used as the suffix of the gtest name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::function<void(Json&)> breakIt;
  // The path as the report prints it, such as Points/A for a nested object, or (level) when the
  // thing at fault is absent and no object can be named.
  const char* object;
  const char* field;
};

class BrokenLevel : public LevelValidation, public testing::WithParamInterface<Breakage> {};

TEST_P(BrokenLevel, IsReportedWithFileObjectAndField) {
  Json level = GoodLevel();
  GetParam().breakIt(level);
  const LevelCheckReport report = Check(level);
  ASSERT_FALSE(report.ok());
  const std::string expected = std::string("object '") + GetParam().object + "', field '" + GetParam().field + "'";
  bool named = false;
  for (const std::string& e : report.errors) {
    // File, object and field must appear in the same message. Further errors are allowed, since
    // one edit can upset more than one check.
    named = named || (e.find("Level1.json") != std::string::npos && e.find(expected) != std::string::npos);
  }
  EXPECT_TRUE(named) << "expected " << expected << " in:\n" << AllErrors(report);
}

// Each row makes its edit on a fresh GoodLevel(), so rows do not affect one another and their
// order is free.
const Breakage BREAKAGES[] = {
    {"UnknownComponentType",
     [](Json& l) { (*FindObject(l, "Points"))["children"][0]["components"] = {{{"type", "Teleporterr"}}}; },
     "Points/A", "components"},
    {"MissingTemplate",
     [](Json& l) {
       l["objects"].push_back({{"name", "Weapons"},
                               {"components", {{{"type", "WeaponSpawner"}, {"Weapons", {"NoSuchGun"}}}}}});
     },
     "Weapons", "WeaponSpawner.Weapons"},
    {"MissingDataAsset",
     [](Json& l) {
       l["objects"].push_back({{"name", "Gold"},
                               {"components", {{{"type", "DirectSpawner"}, {"collectibleParameter", "NoSuchGold"}}}}});
     },
     "Gold", "DirectSpawner.collectibleParameter"},
    {"PathToNothing", [](Json& l) { Component(l, "WorldAPI", "WorldAPI")["ObjectSpawnPoints"] = {"Points/Nowhere"}; },
     "WorldAPI", "WorldAPI.ObjectSpawnPoints"},
    {"DegenerateCollider", [](Json& l) { l["objects"].push_back(Box("Flat", {3, 1, 3}, {1, 0, 1}, false)); }, "Flat",
     "BoxCollider.size"},
    {"NoCharacters", [](Json& l) { Component(l, "LevelManager", "LevelManager")["characterProperty"] = Json::array(); },
     "LevelManager", "LevelManager.characterProperty"},
    {"NotARole",
     [](Json& l) {
       Component(l, "LevelManager", "LevelManager")["characterProperty"] = {{{"role", "Dragon"}, {"amount", 2}}};
     },
     "LevelManager", "LevelManager.characterProperty"},
    {"FixedPositionOffTheMesh",
     [](Json& l) {
       // The floor ends at z = 24, so z = 40 is well outside it, and 8 units up as well.
       Component(l, "LevelManager", "LevelManager")["characterPositions"] = {{{"position", {0, 8, 40}}}};
     },
     "LevelManager", "LevelManager.characterPositions"},
    {"SpawnPointOffTheMesh", [](Json& l) { (*FindObject(l, "Points"))["children"][3]["position"] = {5, 6, 5}; },
     "Points/Spawn", "CharacterSpawner"},
    // Eight characters 25 units apart do not fit in the map square by random draws.
    {"TooManyCharactersForTheMapSquare",
     [](Json& l) {
       Component(l, "LevelManager", "LevelManager")["characterProperty"] = {{{"role", "Kira"}, {"amount", 2}},
                                                                            {{"role", "Human"}, {"amount", 6}}};
     },
     "LevelManager", "LevelManager.mapSize"},
    {"TwoFloorListTooShort",
     [](Json& l) {
       // Changing the type means a later lookup of LevelManager by that type would throw. Two
       // points are too few for this kind of manager.
       Component(l, "LevelManager", "LevelManager")["type"] = "LevelMap2ndFloor";
       Component(l, "Spawner", "Spawner")["listTransSpawn2ndFloor"] = {"Points/A", "Points/B"};
     },
     "Spawner", "Spawner.listTransSpawn2ndFloor"},
    {"RadarNotLookingDown",
     [](Json& l) { (*FindObject(l, "Cameras"))["children"][1]["rotation"] = {30, 0, 0}; }, "LevelManager",
     "LevelManager.radarCamera"},
    {"NoLobbyCameras", [](Json& l) { Component(l, "LevelManager", "LevelManager")["mapCameras"] = Json::array(); },
     "LevelManager", "LevelManager.mapCameras"},
    {"NoFallBackPlane",
     [](Json& l) {
       auto& objects = l["objects"];
       for (auto it = objects.begin(); it != objects.end(); ++it) {
         if ((*it)["name"] == "FallBackPlane") {
           // Erasing invalidates the loop's iterator, so the loop has to end here.
           objects.erase(it);
           break;
         }
       }
     },
     "(level)", "FallBackPlane"},
    {"ClosedRoom", [](Json& l) { AddWalledSquare(l, "Room", 18, 18, 12); }, "LevelManager",
     "LevelManager.mapSize"},
    // The first object point (10, 0, 10) in a booth with no way in.
    {"QuestPointCutOff", [](Json& l) { AddWalledSquare(l, "Booth", 10, 10, 4); }, "WorldAPI",
     "WorldAPI.ObjectSpawnPoints"},
    {"NoWalkableFloor", [](Json& l) { (*FindObject(l, "Floor"))["components"][0].erase("walkable"); }, "NavMesh",
     "NavMeshSurface"},
    // The side quests: every match carries one, the choice needs three, each at a place that
    // suits how it ends, with what it needs in the level and within reach.
    {"NoSideQuests",
     [](Json& l) {
       // Takes the quests and the safe away with their manager, so no object is left to name and
       // the error falls on the level.
       Remove(l["objects"], "SideQuests");
     },
     "(level)", "SideQuestManager"},
    {"TooFewQuests",
     [](Json& l) { Component(l, "SideQuests", "SideQuestManager")["quests"] = {"SideQuests/Kill", "SideQuests/Card"}; },
     "SideQuests", "SideQuestManager.quests"},
    {"ADecidingQuestFirst",
     [](Json& l) {
       Component(l, "SideQuests", "SideQuestManager")["quests"] = {"SideQuests/Card", "SideQuests/Kill", "SideQuests/Safe"};
     },
     "SideQuests/Card", "SideQuestManager.quests"},
    {"AnEndlessQuestLater",
     [](Json& l) {
       // Kill is valid in first place; the error comes from naming it again in third place.
       Component(l, "SideQuests", "SideQuestManager")["quests"] = {"SideQuests/Kill", "SideQuests/Card", "SideQuests/Kill"};
     },
     "SideQuests/Kill", "SideQuestManager.quests"},
    {"QuestPathToNothing",
     [](Json& l) { Component(l, "SideQuests", "SideQuestManager")["quests"][2] = "SideQuests/Nowhere"; }, "SideQuests",
     "SideQuestManager.quests"},
    {"NoSafeToBreak",
     [](Json& l) {
       Remove((*FindObject(l, "SideQuests"))["children"], "CoinSafe");
     },
     "SideQuests/Safe", "DestroyToiletQuest"},
    {"SafeCutOff", [](Json& l) { AddWalledSquare(l, "Vault", 12, -6, 4); }, "SideQuests/CoinSafe", "QuestTarget"},
    {"TooFewCoinBoxPoints",
     [](Json& l) {
       // Puts a coin quest in the third slot and then cuts the points from three to two. The new
       // quest object must be added as well, or the error would be about a path to nothing.
       Component(l, "SideQuests", "SideQuestManager")["quests"][2] = "SideQuests/Boxes";
       (*FindObject(l, "SideQuests"))["children"].push_back(Quest("Boxes", {{"type", "SafeCoinQuest"}}));
       Component(l, "WorldAPI", "WorldAPI")["CoinSafePoints"] = {"Points/A", "Points/B"};
     },
     "SideQuests/Boxes", "SafeCoinQuest"},
    {"TooFewPlants",
     [](Json& l) {
       // The quest asks for two plants while the level gets a single target for it, so the count
       // is what fails.
       Component(l, "SideQuests", "SideQuestManager")["quests"][0] = "SideQuests/Plants";
       (*FindObject(l, "SideQuests"))["children"].push_back(
           Quest("Plants", {{"type", "DestroyPlantQuest"}, {"plantCount", 2}}));
       (*FindObject(l, "SideQuests"))["children"].push_back(
           {{"name", "Plant"}, {"position", {5, 0, -5}}, {"components", {{{"type", "QuestTarget"}, {"quest", "Plant"}}}}});
     },
     "SideQuests/Plants", "DestroyPlantQuest.plantCount"},
};

// The generator puts the row's name in the test name, so a failure shows which breakage was missed
// and one case can be run by filter.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevel, testing::ValuesIn(BREAKAGES),
                         [](const testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

TEST_F(LevelValidation, MalformedOrMissingFilesAreNamedAndNeverCrash) {
  Write("Level1", "{ \"objects\": [ {\"name\": \"Floor\", ");
  LevelCheckReport report = CheckLevel(content_, "Level1", options_);
  // Stops here unless there is exactly one error, which also makes reading errors[0] valid.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("Level1.json: not valid JSON"), std::string::npos) << report.errors[0];

  // Valid JSON, but a list at the top where an object holding "objects" is needed, so this fails
  // at a later stage than the text above.
  Write("Level1", "[1, 2, 3]");
  report = CheckLevel(content_, "Level1", options_);
  ASSERT_FALSE(report.ok());
  EXPECT_NE(report.errors[0].find("\"objects\" list"), std::string::npos) << report.errors[0];

  report = CheckLevel(content_, "Level9", options_);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("Level9.json: file is missing"), std::string::npos) << report.errors[0];
}

TEST_F(LevelValidation, ReferencesAreCheckedOnlyWhereTheirKindOfContentExists) {
  std::filesystem::remove_all(content_ / "templates");
  Json level = GoodLevel();
  level["objects"].push_back(
      {{"name", "Weapons"}, {"components", {{{"type", "WeaponSpawner"}, {"Weapons", {"Pistol"}}}}}});
  // The second Check() is part of the failure message, and gtest evaluates that only when the
  // expectation fails.
  EXPECT_TRUE(Check(level).ok()) << AllErrors(Check(level));
  std::filesystem::create_directories(content_ / "templates");
  // Now that the folder exists the reference is checked, and it passes because the file is there.
  std::ofstream(content_ / "templates" / "Pistol.json") << "{}";
  EXPECT_TRUE(Check(level).ok());
}

TEST_F(LevelValidation, GameComponentsNotYetBuiltArePendingNotErrors) {
  Json level = GoodLevel();
  (*FindObject(level, "Points"))["children"][0]["components"] = {{{"type", "StealthBox"}}};
  // StealthBox is a known type, so the report stays ok. The misspelt type in UnknownComponentType,
  // put on the same point, is an error.
  const LevelCheckReport report = Check(level);
  EXPECT_TRUE(report.ok()) << AllErrors(report);
}

TEST_F(LevelValidation, TheLoaderRejectsADegenerateColliderWithALogLineAndKeepsTheRest) {
  Json level = GoodLevel();
  // A negative height, where the DegenerateCollider case uses zero. The level is still expected to
  // load.
  level["objects"].push_back(Box("Flat", {3, 1, 3}, {1, -2, 1}, false));
  Write("Level1", level.dump());
  // The content root is shared by the whole process, so the last line of the test puts it back for
  // the tests that follow.
  engine::Content::SetRoot(content_);
  engine::LogCapture log;
  engine::Engine engine;
  engine::InstallPhysics(engine);
  engine::InstallNavigation(engine);
  std::string error;
  EXPECT_TRUE(engine::BuildSceneFromContent(engine, engine.scenes().mainScene(), "Level1", error)) << error;
  engine.Step(1 / 60.0f);
  // Brings the query scene up to date with the colliders; without it the ray below could miss for
  // the wrong reason.
  engine::PhysicsWorld::Of(engine).SyncQueries();
  EXPECT_TRUE(log.Contains("'Flat'")) << "no log line names the degenerate collider";
  engine::RaycastHit hit;
  // The ray starts at y = 5 and ends at 1.5. A box of height 2 centred at y = 1 would have its top
  // at 2 and be hit, while the floor at 0 is out of reach, so a hit can only mean the bad collider
  // got in.
  EXPECT_FALSE(engine::Physics::Raycast(engine::Vector3(3, 5, 3), engine::Vector3(0, -1, 0), hit, 3.5f))
      << "the degenerate collider reached the query scene";
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
}

TEST_F(LevelValidation, TheLevelOrderMayNameOnlyLevelsThatExist) {
  Write("Level1", GoodLevel().dump());
  Write("Level2", GoodLevel().dump());
  // Rewrites Main.json with a new loop on each call. The file sits among the levels, yet
  // ListLevelKeys() must leave it out.
  const auto writeMain = [&](const Json& loop) {
    Json main = {{"objects", {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}, {"LoopData", loop}}}}}}}};
    std::ofstream(content_ / "levels" / "Main.json") << main.dump();
  };
  writeMain({{"FixLevels", {1, 2}}, {"GroupLevels", {{{"Levels", {1}}}, {{"Levels", {2}}}, {{"Levels", {1, 2}}}}}});
  EXPECT_TRUE(engine::CheckLevelLoop(content_).empty());
  EXPECT_EQ(engine::ListLevelKeys(content_), (std::vector<std::string>{"Level1", "Level2"}));

  // Level3 has no file and is named once, so a single problem is expected.
  writeMain({{"FixLevels", {1, 3}}, {"GroupLevels", {{{"Levels", {2}}}, {{"Levels", {2}}}, {{"Levels", {1}}}}}});
  const auto problems = engine::CheckLevelLoop(content_);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("object 'GameManager', field 'LoopData': names Level3"), std::string::npos) << problems[0];

  writeMain({{"FixLevels", "one"}, {"GroupLevels", {{{"Levels", Json::array()}}}}});
  const auto malformed = engine::CheckLevelLoop(content_);
  // Both faults are reported in one pass: the wrong type of FixLevels does not stop the check of
  // the groups.
  ASSERT_EQ(malformed.size(), 2u);
  EXPECT_NE(malformed[0].find("field 'LoopData': field 'FixLevels': expected a list, got \"one\""), std::string::npos)
      << malformed[0];
  EXPECT_NE(malformed[1].find("object 'GroupLevels[0]', field 'Levels': a level group is empty"), std::string::npos)
      << malformed[1];
}

}  // namespace
