/*
 * Checks a level's JSON file and the scene loaded from it, and collects what is wrong as lines of
 * text. CheckLevel drives the work: it reads the file, loads the level into an engine of its own,
 * runs the checks that need just the file, then those that need the scene and its navigation mesh.
 * The checks share one LevelCheckReport, appending to its error list, so one run can show many
 * problems. Two guard objects put the content root and the log sink back on each way out.
 * ListLevelKeys and CheckLevelLoop work on the files alone and start no engine.
 */
#include "engine/assets/level_validation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <set>

#include "engine/assets/content.h"
#include "engine/assets/level_checks.h"
#include "engine/assets/level_file.h"
#include "engine/assets/level_quest_checks.h"
#include "engine/assets/level_spawner_checks.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

using level_checks::FindLoaded;
using level_checks::ManagerFields;

// Game component types a level may hold; the loader skips them (with a log line) until the game
// registers their readers, so here they are "pending", while any other unregistered type is a
// mistake in the file.
const std::set<std::string, std::less<>> GAME_COMPONENT_TYPES = {
    "LevelManager", "LevelMap2ndFloor", "LevelTutorialManager", "Spawner", "WorldAPI", "FallBackPlane", "CharacterSpawner",
    "SpawnAtStartLevel", "BotSpawnPoint", "InstanceBotSpawnPoint", "ZombieDisabler", "CascaderManager",
    "RulesManager", "RulesDoom", "RulesBattleRoyale", "RulesCS", "CombatDirector", "WeaponSpawner", "WeaponPicker",
    "CollectibleSpawnerManager", "DirectSpawner", "LineSpawner", "CircleOutlineSpawner", "CircleSpawner",
    "RectangleSpawner", "StealthBox", "Puddle", "TeleportationHole", "PanicCollectible", "ChairOscillation", "Fire",
    "BreakableObject", "Chest", "DoorController", "SingleDoorAnimationHandler", "DoubleDoorAnimationHandler",
    "SlideDoorAnimationHandler", "RollUpDoorAnimationHandler", "PortalOpener", "SideQuestManager", "NoQuest",
    "KillQuest", "FindQuest", "DestroyPCQuest", "DestroyToiletQuest", "DestroyPlantQuest", "SafeCoinQuest",
    "SaveBabyQuest", "BabyFindQuest", "LetterQuest", "QuestTarget", "QuestKey", "DoorOpener", "Teaser"};

// The plural kinds expect a JSON array and have each item checked like the singular kind; the
// singular ones expect one string.
enum class Ref { Path, Paths, Template, Templates, Data, Datas };

// Fields that name something else: an object of the level (by path), a template
// (content/templates/<name>.json) or a data asset (content/data/<name>.json). A path's object
// must carry one of `target`'s components ("A|B") when one is given.
struct RefField {
  // Compared with the name BaseType returns, so a row written for a variant such as "Chest" would
  // match nothing; its fields belong under "BreakableObject".
  const char* component;
  const char* field;
  Ref kind;
  // Null means that the object just has to exist. It matters for the two path kinds; templates and
  // data assets are checked by file name alone.
  const char* target = nullptr;
};

// A row checks a field's value where the field is present; an absent field is skipped. Fields a
// level must have are therefore tested elsewhere, as CheckCameras does for mapCameras and
// radarCamera.
const RefField REFERENCE_FIELDS[] = {
    {"LevelManager", "mapCameras", Ref::Paths},
    {"LevelManager", "radarCamera", Ref::Path, "Camera"},
    {"LevelManager", "worldAPI", Ref::Path, "WorldAPI"},
    {"LevelManager", "RulesManager", Ref::Path, "RulesManager|RulesDoom|RulesBattleRoyale"},
    {"LevelManager", "CombatDirector", Ref::Path, "CombatDirector"},
    {"LevelManager", "collectibleSpawnerManager", Ref::Path, "CollectibleSpawnerManager"},
    {"Spawner", "listTransSpawn2ndFloor", Ref::Paths},
    {"WorldAPI", "ObjectSpawnPoints", Ref::Paths},
    {"WorldAPI", "CoinSafePoints", Ref::Paths},
    {"ZombieDisabler", "blocker", Ref::Path, "BoxCollider"},
    {"CombatDirector", "HumanWeapons", Ref::Templates},
    {"CombatDirector", "MonsterWeapons", Ref::Templates},
    {"CombatDirector", "LaserWeapons", Ref::Templates},
    {"CombatDirector", "FireballWeapons", Ref::Templates},
    {"CombatDirector", "PlayerWeaponUser", Ref::Template},
    {"WeaponSpawner", "Weapons", Ref::Templates},
    {"WeaponSpawner", "WeaponPicker", Ref::Template},
    {"DirectSpawner", "collectibleParameter", Ref::Data},
    {"LineSpawner", "collectibleParameter", Ref::Data},
    {"LineSpawner", "startPoint", Ref::Path},
    {"LineSpawner", "endPoint", Ref::Path},
    {"CircleOutlineSpawner", "collectibleParameter", Ref::Data},
    {"CircleSpawner", "collectibleParameter", Ref::Data},
    {"RectangleSpawner", "collectibleParameter", Ref::Data},
    {"Puddle", "footprint", Ref::Template},
    {"Puddle", "puddleSprite", Ref::Path, "MeshRenderer"},
    {"TeleportationHole", "connectedHole", Ref::Path, "TeleportationHole"},
    {"TeleportationHole", "positionAfterTeleportation", Ref::Path},
    {"TeleportationHole", "portalCollider", Ref::Path, "BoxCollider"},
    {"TeleportationHole", "holeCenter", Ref::Path},
    {"Fire", "goldParameter", Ref::Data},
    {"Fire", "particleSystem", Ref::Path, "ParticleSystem"},
    {"Fire", "audioSource", Ref::Path, "AudioSource"},
    {"BreakableObject", "breakingPosition", Ref::Path},
    {"BreakableObject", "rigidbodies", Ref::Paths, "Rigidbody"},
    {"BreakableObject", "collider", Ref::Path, "BoxCollider"},
    {"BreakableObject", "collectibleParameters", Ref::Datas},
    {"DoorController", "typeData", Ref::Data},
    {"DoorController", "bridge", Ref::Path},
    {"SingleDoorAnimationHandler", "Rotor", Ref::Path},
    {"DoubleDoorAnimationHandler", "RotorA", Ref::Path},
    {"DoubleDoorAnimationHandler", "RotorB", Ref::Path},
    {"SlideDoorAnimationHandler", "firstHalf", Ref::Path},
    {"SlideDoorAnimationHandler", "secondHalf", Ref::Path},
    {"RollUpDoorAnimationHandler", "roller", Ref::Path},
    {"PortalOpener", "leftDoor", Ref::Path},
    {"PortalOpener", "rightDoor", Ref::Path},
    {"Teaser", "coinFX", Ref::Path},
    {"Teaser", "portalOpener", Ref::Path, "PortalOpener"},
    {"Teaser", "hidingSpot", Ref::Path},
    {"Teaser", "collectibleParameters", Ref::Datas},
    {"FindQuest", "KeyPrefab", Ref::Template},
    {"DestroyPCQuest", "PC", Ref::Template},
    {"SafeCoinQuest", "coinSafePfbs", Ref::Template},
    {"SafeCoinQuest", "targetTut", Ref::Template},
    {"SaveBabyQuest", "keyPrefab", Ref::Template},
    {"SaveBabyQuest", "babyPrefab", Ref::Template},
    {"BabyFindQuest", "keyPrefab", Ref::Template},
    {"LetterQuest", "letterData", Ref::Data},
    {"LetterQuest", "targetTut", Ref::Template},
    {"SideQuestManager", "quests", Ref::Paths,
     "KillQuest|NoQuest|FindQuest|DestroyPCQuest|DestroyToiletQuest|DestroyPlantQuest|SafeCoinQuest|SaveBabyQuest|"
     "BabyFindQuest|LetterQuest"},
};

// Variants read their base's fields too.
std::string_view BaseType(std::string_view type) {
  // Mapping both variants to the base lets one set of "LevelManager" rows in REFERENCE_FIELDS
  // serve three component types.
  if (type == "LevelMap2ndFloor" || type == "LevelTutorialManager") return "LevelManager";
  if (type == "Chest") return "BreakableObject";
  return type;
}

// The content root is shared state outside this object, so a check that points it at another
// folder must put it back. Doing that in the destructor covers CheckLevel's several early returns
// as well as an exception.
class RestoreContentRoot {
 public:
  RestoreContentRoot() : saved_(Content::Root()) {}
  ~RestoreContentRoot() { Content::SetRoot(saved_); }

 private:
  std::filesystem::path saved_;
};

// Keeps the loader's and the physics' chatter about one level out of the validator's output.
class QuietLog {
 public:
  // SetSink hands back the sink it replaces, which is kept here and moved back in the destructor.
  // Nested instances therefore unwind correctly as long as they are destroyed in reverse order, as
  // locals are.
  QuietLog() : previous_(Log::SetSink([](LogLevel, std::string_view) {})) {}
  ~QuietLog() { Log::SetSink(std::move(previous_)); }

 private:
  Log::Sink previous_;
};

// Walks the names between the bars and stops at the first one the object has. With "A|B" (size 3)
// the first pass takes start 0 and bar 1, giving "A"; the second takes start 2 and bar 3, giving
// "B"; start then becomes 4 and the loop ends.
bool HasAny(const LevelFile::Object& object, std::string_view targets) {
  size_t start = 0;
  while (start <= targets.size()) {
    // After the last bar find returns npos; capping it at the size makes the final name end with
    // the string, and keeps bar + 1 from wrapping round to 0.
    const size_t bar = std::min(targets.find('|', start), targets.size());
    if (LevelFile::Has(object, targets.substr(start, bar - start))) return true;
    start = bar + 1;
  }
  return false;
}

// Sorts component types into three cases: registered ones pass, known game types are noted as
// pending, and the rest are errors. The registry is asked first, so a game type leaves the pending
// list once its reader is registered, even while its name stays in GAME_COMPONENT_TYPES.
void CheckComponentTypes(const LevelFile& file, LevelCheckReport& report) {
  std::set<std::string, std::less<>> pending;
  for (const LevelFile::Object& o : file.objects()) {
    for (const Json* c : o.components) {
      // Neither the const lookup nor get_ref handles a missing or non-string type gracefully, so
      // the components listed by LevelFile must have a string "type".
      const std::string& type = (*c)["type"].get_ref<const std::string&>();
      if (ComponentRegistry::Has(type)) continue;
      if (GAME_COMPONENT_TYPES.count(type)) {
        pending.insert(type);
      } else {
        report.errors.push_back(file.Problem(o.path, "components", "unknown component type '" + type + "'"));
      }
    }
  }
  // The set has already removed repeats and sorted the names, so a type used by many objects is
  // listed once.
  report.pendingTypes.assign(pending.begin(), pending.end());
}

// Checks one name, whether it stood alone or came out of a list. The message uses the component's
// own type, not its base, so a bad path in a Chest's rigidbodies is reported as
// "Chest.rigidbodies".
void CheckReference(const LevelFile& file, const std::filesystem::path& root, const LevelFile::Use& use,
                    const RefField& ref, const Json& value, LevelCheckReport& report) {
  const std::string where = std::string((*use.fields)["type"].get_ref<const std::string&>()) + "." + ref.field;
  if (!value.is_string()) {
    report.errors.push_back(file.Problem(use.object->path, where, "expected a name or path string"));
    return;
  }
  const std::string& name = value.get_ref<const std::string&>();
  switch (ref.kind) {
    case Ref::Path:
    case Ref::Paths: {
      const LevelFile::Object* target = file.Find(name);
      if (!target) {
        report.errors.push_back(file.Problem(use.object->path, where, "no object at path '" + name + "'"));
      } else if (ref.target && !HasAny(*target, ref.target)) {
        // A path that exists but leads to the wrong sort of object gets its own message, which
        // prints the accepted types with their bars, as in
        // "RulesManager|RulesDoom|RulesBattleRoyale".
        report.errors.push_back(file.Problem(use.object->path, where,
                                             "object '" + name + "' has no " + ref.target + " component"));
      }
      break;
    }
    case Ref::Template:
    case Ref::Templates:
      // A content root with no templates folder skips this check, so a small root holding just
      // levels does not fail on each template name. The data case below follows the same rule.
      if (std::filesystem::is_directory(root / "templates") && !std::filesystem::exists(root / "templates" / (name + ".json"))) {
        report.errors.push_back(file.Problem(use.object->path, where, "no template named '" + name + "'"));
      }
      break;
    case Ref::Data:
    case Ref::Datas:
      if (std::filesystem::is_directory(root / "data") && !std::filesystem::exists(root / "data" / (name + ".json"))) {
        report.errors.push_back(file.Problem(use.object->path, where, "no data asset named '" + name + "'"));
      }
      break;
  }
}

// Compares each component with the whole table, since one component type can have several rows.
// LevelFile::Use is built from the object and the component, so CheckReference can name both in
// its message.
void CheckReferences(const LevelFile& file, const std::filesystem::path& root, LevelCheckReport& report) {
  for (const LevelFile::Object& o : file.objects()) {
    for (const Json* c : o.components) {
      const std::string_view type = BaseType((*c)["type"].get_ref<const std::string&>());
      for (const RefField& ref : REFERENCE_FIELDS) {
        if (type != ref.component) continue;
        const auto value = c->find(ref.field);
        if (value == c->end()) continue;
        const LevelFile::Use use{&o, c};
        // The three plural kinds; a new list kind in Ref must be added here too, or its array
        // would go to CheckReference whole and be refused as not a string.
        const bool list = ref.kind == Ref::Paths || ref.kind == Ref::Templates || ref.kind == Ref::Datas;
        if (!list) {
          CheckReference(file, root, use, ref, *value, report);
        } else if (!value->is_array()) {
          report.errors.push_back(file.Problem(o.path, std::string(type) + "." + ref.field, "expected a list"));
        } else {
          for (const Json& item : *value) CheckReference(file, root, use, ref, item, report);
        }
      }
    }
  }
}

// Exactly one of the components a level needs one of.
const LevelFile::Use* One(const LevelFile& file, std::vector<LevelFile::Use>& uses, std::string_view what,
                          LevelCheckReport& report) {
  // The result points into the caller's vector, which must therefore outlive it. This is why
  // callers hold the components in a named local before calling.
  if (uses.size() == 1) return &uses.front();
  // With more than one, the second is named, as the first could rightly stay. With none there is
  // no object to name, so "(level)" stands in for the path.
  const std::string where = uses.empty() ? std::string("(level)") : uses[1].object->path;
  report.errors.push_back(file.Problem(where, what, uses.empty() ? "the level has none" : "the level has more than one"));
  return nullptr;
}

// Looks at the file alone, so it works even when the scene failed to load. A missing or doubled
// component is reported by One, and the tests on its fields are then skipped because there is no
// single object to test.
void CheckSceneObjects(const LevelFile& file, LevelCheckReport& report) {
  auto surfaces = file.Components("NavMeshSurface");
  One(file, surfaces, "NavMeshSurface", report);
  auto spawners = file.Components("Spawner");
  One(file, spawners, "Spawner", report);
  auto planes = file.Components("FallBackPlane");
  if (const LevelFile::Use* plane = One(file, planes, "FallBackPlane", report)) {
    bool trigger = false;
    for (const LevelFile::Use& box : file.Components("BoxCollider")) {
      const auto isTrigger = box.fields->find("isTrigger");
      // The trigger must sit on the plane's own object, not on a child, and one such box among
      // several is enough. The JSON value is compared with a boolean, so a 1 or the string "true"
      // does not count.
      trigger = trigger || (box.object == plane->object && isTrigger != box.fields->end() && *isTrigger == true);
    }
    if (!trigger) report.errors.push_back(file.Problem(plane->object->path, "FallBackPlane", "needs a trigger BoxCollider"));
  }
  auto worlds = file.Components("WorldAPI");
  if (const LevelFile::Use* world = One(file, worlds, "WorldAPI", report)) {
    // Quests put their objects at these points: at least one object point, and the coin quest
    // places up to three boxes.
    const Json& fields = *world->fields;
    // A field that is missing or not an array counts as 0, so it gets the same message as a list
    // that is too short.
    const auto count = [&](const char* field) {
      const auto it = fields.find(field);
      return it != fields.end() && it->is_array() ? it->size() : 0;
    };
    if (count("ObjectSpawnPoints") < 1) {
      report.errors.push_back(file.Problem(world->object->path, "WorldAPI.ObjectSpawnPoints", "is empty"));
    }
    if (count("CoinSafePoints") < 3) {
      report.errors.push_back(file.Problem(world->object->path, "WorldAPI.CoinSafePoints", "needs at least 3 points"));
    }
  }
}

// Needs manager.use to be set, which CheckLevel makes sure of before the call. Missing stations do
// not end the check, so a level lacking both kinds of camera gets both messages in one run.
void CheckCameras(const LevelFile& file, const Scene& scene, const ManagerFields& manager, LevelCheckReport& report) {
  const Json& fields = *manager.use->fields;
  const std::string type = fields["type"].get<std::string>();
  const auto stations = fields.find("mapCameras");
  if (stations == fields.end() || !stations->is_array() || stations->empty()) {
    report.errors.push_back(file.Problem(manager.use->object->path, type + ".mapCameras", "the lobby needs camera stations"));
  }
  const auto radar = fields.find("radarCamera");
  if (radar == fields.end() || !radar->is_string()) {
    report.errors.push_back(file.Problem(manager.use->object->path, type + ".radarCamera", "the big radar needs a camera"));
    return;
  }
  // A path that leads nowhere is passed over here, because CheckReferences already reports it
  // through the radarCamera row.
  if (const GameObject* camera = FindLoaded(scene, radar->get<std::string>())) {
    // For a unit forward vector the dot product is the cosine of the tilt away from straight down,
    // so 0.99 allows about 8 degrees: a 5 degree tilt gives 0.996 and passes, a 10 degree tilt
    // gives 0.985 and fails.
    if (glm::dot(camera->transform().forward(), Vector3(0, -1, 0)) < 0.99f) {
      report.errors.push_back(file.Problem(manager.use->object->path, type + ".radarCamera", "the radar camera must look straight down"));
    }
  }
}

// Filled in by the callbacks in LoadLevel, which hold it by reference. CheckLevel takes a null
// scene as a failed load, whether or not there is an error text.
struct LoadResult {
  Scene* scene = nullptr;
  std::string error;
};

// Loads the level the way the game does: additively, on the next frame, objects awake (the
// navigation mesh bakes in its surface's Awake).
void LoadLevel(Engine& engine, const std::string& key, LoadResult& result) {
  // The builder is wrapped just to keep a copy of its error text, since the completion callback
  // below receives the scene and no reason for a failure.
  engine.scenes().SetSceneBuilder([&engine, &result](Scene& scene, const std::string& k, std::string& error) {
    const bool ok = BuildSceneFromContent(engine, scene, k, error);
    if (!ok) result.error = error;
    return ok;
  });
  engine.scenes().LoadSceneAsync(key, [&result](Scene* scene) { result.scene = scene; });
  engine.Step(1.0f / 60.0f);
  // The builder holds a reference to the caller's result, which is destroyed before the engine in
  // CheckLevel, so it must not stay installed after the load.
  engine.scenes().SetSceneBuilder({});
}

// Doors open for whoever looks at them, so the level is checked with its doorways open: a shut
// door cuts its doorway out of the mesh only until someone comes to it. The doors' own start-up
// shuts them first; the hole goes with the next frame's obstacle pass.
void OpenDoorways(Engine& engine, const LevelFile& file, const Scene& scene) {
  // This frame has to come before the obstacles are switched off: the doors' start-up would
  // otherwise run afterwards and could shut them again.
  engine.Step(1.0f / 60.0f);
  for (const LevelFile::Use& door : file.Components("DoorController")) {
    if (GameObject* object = FindLoaded(scene, door.object->path)) {
      std::vector<NavMeshObstacle*> obstacles;
      // The true argument takes in inactive children too, so an obstacle on a hidden part of the
      // door is also switched off.
      object->GetComponentsInChildren(obstacles, true);
      for (NavMeshObstacle* obstacle : obstacles) obstacle->SetEnabled(false);
    }
  }
  engine.Step(1.0f / 60.0f);
}

// Times the bake alone, on a steady clock that changes to the system time cannot disturb. The -1
// for a scene without a surface is also the report's "not measured" value, which Summary leaves
// out.
double TimeRebake(Engine& engine) {
  std::vector<NavMeshSurface*> surfaces;
  engine.FindObjectsOfType(surfaces);
  if (surfaces.empty()) return -1;
  const auto start = std::chrono::steady_clock::now();
  surfaces.front()->BuildNavMesh();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string LevelCheckReport::Summary() const {
  char line[512];
  // A spawn list and random placement are described differently, and listedSpawns of 0 or more
  // picks the list. Adding 0.5 before the cast rounds the share to the nearest percent: 0.876
  // becomes 87.6, then 88.1, and prints as 88%. A negative positionsFoundMin prints as "-", as the
  // placer was not run.
  const std::string placement =
      listedSpawns >= 0 ? "spawn list " + std::to_string(listedSpawns) + " points"
                        : "25-apart positions " + (positionsFoundMin < 0 ? std::string("-") : std::to_string(positionsFoundMin)) +
                              "/" + std::to_string(positionsNeeded) + " (fewest over " + std::to_string(seedsChecked) +
                              " seeds; first draw places all in " + std::to_string(static_cast<int>(firstTryShare * 100 + 0.5f)) +
                              "%)";
  // The fixed widths keep the columns of several levels lined up under each other. The buffer size
  // bounds the write, so an overlong line is cut rather than overrun. Acceptance is a share from 0
  // to 1 and is scaled to percent here.
  std::snprintf(line, sizeof line, "%-8s %s  %2d characters  map %5.1f m  walkable %6.0f m2 (%3.0f%% accepted)  %s  %5d polys",
                key.c_str(), ok() ? "ok  " : "FAIL", characters, mapSize, walkableArea, acceptance * 100,
                placement.c_str(), navPolygons);
  std::string text = line;
  if (bakeMilliseconds >= 0) {
    std::snprintf(line, sizeof line, "  bake %.0f ms", bakeMilliseconds);
    text += line;
  }
  return text;
}

// The order of the steps matters: the file is parsed before anything is loaded, the file checks
// run before the result of the load is judged, and the doorways are opened before the mesh is
// examined. An early return hands back what was found so far, so the numeric fields of a failed
// report may still hold their defaults.
LevelCheckReport CheckLevel(const std::filesystem::path& contentRoot, const std::string& key,
                            const LevelCheckOptions& options) {
  // Must be created before SetRoot, since it saves whatever root is current at that moment.
  RestoreContentRoot restore;
  Content::SetRoot(contentRoot);
  LevelCheckReport report;
  report.key = key;
  report.file = Content::LevelFile(key).string();
  std::string error;
  const std::optional<Json> json = Content::ReadJson(report.file, error);
  if (!json) {
    report.errors.push_back(error);
    return report;
  }
  const LevelFile file(report.file, *json);
  report.errors = file.problems();
  // Stops just when the file yielded no objects at all. With some objects read, the checks go on,
  // so the remaining problems show up in the same run.
  if (!report.ok() && file.objects().empty()) return report;

  // Declared before the engine, so it is destroyed after it, and log lines written while the
  // engine shuts down are swallowed as well.
  QuietLog quiet;
  Engine engine;
  // Physics and navigation have to be in place before the level loads, because the mesh is baked
  // while the objects wake.
  InstallPhysics(engine);
  InstallNavigation(engine);
  LoadResult loaded;
  LoadLevel(engine, key, loaded);
  // The checks from here to ReadManager read the file and not the scene, so they still report when
  // the load has failed.
  CheckComponentTypes(file, report);
  CheckReferences(file, contentRoot, report);
  CheckSceneObjects(file, report);
  level_checks::CheckColliders(file, report);
  const ManagerFields manager = level_checks::ReadManager(file, report);
  if (!loaded.scene) {
    // The loader refuses some of what the file checks find (two objects of one name, a tree too
    // deep, a second level manager) in the same words: say each once.
    std::erase_if(report.errors, [&](const std::string& e) { return loaded.error.find(e) != std::string::npos; });
    // Added after the duplicates are removed, or it would match itself and be erased. When the
    // loader gave no text, nothing was erased above and a general message takes its place, so a
    // failed load cannot end with an empty error list.
    report.errors.push_back(loaded.error.empty() ? report.file + ": the scene did not load" : loaded.error);
    return report;
  }
  // CheckCameras dereferences this pointer, so the scene checks cannot run without a level
  // manager.
  if (!manager.use) return report;
  OpenDoorways(engine, file, *loaded.scene);
  CheckCameras(file, *loaded.scene, manager, report);
  // The later checks look for points on the mesh; without a usable one they would add an error for
  // each point and bury the real cause.
  if (!level_checks::CheckMesh(file, manager, report)) return report;
  level_checks::CheckFixedPoints(file, *loaded.scene, manager, report);
  level_checks::CheckSpawners(file, *loaded.scene, report);
  level_checks::CheckQuests(file, *loaded.scene, manager, report);
  level_checks::CheckPlacement(file, manager, options.seeds, report);
  // Left to the end so that the checks above ran on the mesh as the level's own load and the
  // opened doorways left it, not on a rebaked one.
  if (options.timeBake) report.bakeMilliseconds = TimeRebake(engine);
  return report;
}

// Sorts by the number and not by the text, so Level2 comes before Level10; as strings they would
// come the other way round.
std::vector<std::string> ListLevelKeys(const std::filesystem::path& contentRoot) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  const std::regex pattern("Level([0-9]+)\\.json");
  // With the error code passed in, a missing levels folder gives an empty range, and so an empty
  // list, instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(contentRoot / "levels", ec)) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    // The whole file name has to match, so Main.json or Level5.json.bak is left out. The match
    // refers to characters inside name, which is why name is a local variable and not a temporary.
    if (std::regex_match(name, m, pattern)) found.emplace_back(std::stoi(m[1]), entry.path().stem().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> keys;
  for (auto& [number, key] : found) keys.push_back(std::move(key));
  return keys;
}

// Works in stages and returns at the first that fails: reading the file, finding the one
// GameManager, reading its LoopData, then looking for the level files. An empty result means that
// each level named was found.
std::vector<std::string> CheckLevelLoop(const std::filesystem::path& contentRoot) {
  const std::filesystem::path main = contentRoot / "levels" / "Main.json";
  std::string error;
  const std::optional<Json> json = Content::ReadJson(main, error);
  if (!json) return {error};
  const LevelFile file(main.string(), *json);
  auto managers = file.Components("GameManager");
  // Serves just to collect the message from One; its other fields stay unused.
  LevelCheckReport report;
  const LevelFile::Use* game = One(file, managers, "GameManager", report);
  if (!game) return report.errors;
  const auto loop = game->fields->find("LoopData");
  if (loop == game->fields->end()) return {file.Problem(game->object->path, "LoopData", "the level order is missing")};
  // Read as the game manager reads it: scene numbers from 1, no empty group.
  JsonReader reader(*loop, main.string() + ": object '" + game->object->path + "', field 'LoopData'");
  const JsonObject order = reader.Root();
  std::vector<int> levels;
  // The fixed levels and the members of each group go into one list, since the check for existing
  // files treats them alike.
  if (order.Require("FixLevels")) levels = order.Ints("FixLevels", AtLeast(1));
  if (order.Require("GroupLevels")) {
    for (const JsonObject& group : order.Objects("GroupLevels")) {
      const std::vector<int> members = group.Ints("Levels", AtLeast(1));
      if (members.empty()) group.Error("Levels", "a level group is empty");
      levels.insert(levels.end(), members.begin(), members.end());
    }
  }
  // Problems in the level order are returned before any file is looked for, as a list that was
  // read badly may lack levels or hold wrong numbers.
  if (!reader.ok()) return reader.errors();
  std::vector<std::string> problems;
  // Repeats are not removed, so a missing level named both in FixLevels and in a group is reported
  // twice.
  for (int n : levels) {
    const std::string key = "Level" + std::to_string(n);
    if (!std::filesystem::exists(contentRoot / "levels" / (key + ".json"))) {
      problems.push_back(file.Problem(game->object->path, "LoopData", "names " + key + ", which does not exist"));
    }
  }
  return problems;
}

}  // namespace engine
