/*
 * Checks a level's file and its loaded scene against the navigation mesh and collects what is
 * wrong in one shared LevelCheckReport instead of stopping at the first problem. ReadManager turns
 * the level's single manager component into ManagerFields, which the mesh, fixed-point and
 * placement checks then work from. Fixed points are tested for lying on the mesh and for being
 * reachable from a common hub, while random placement is tried with a set of seeds.
 * CheckFixedPoints and CheckPlacement dereference manager.use, so ReadManager must have found its
 * manager first, and sampling needs an active mesh, which CheckMesh confirms. CheckColliders needs
 * the file alone.
 */
#include "engine/assets/level_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"

namespace engine::level_checks {

namespace {

// The roles a level may name, by name or by number (the order of the Role enumeration).
const char* const ROLE_NAMES[] = {"Human", "Kira", "Vora", "Rixa", "Fyra", "GiantCamera", "GiantToilet"};

// A placer that keeps failing this often is not going to succeed; the level needs more room.
constexpr int MAX_PLACEMENT_ATTEMPTS = 400;
// Grid step of the survey that measures how much of the map square the placer accepts.
constexpr float SURVEY_STEP = 0.5f;
// Grid step of the survey that looks for floor no one can walk to.
constexpr float REACH_STEP = 2.0f;
// Caps the examples in the message; the count given beside them covers all the spots found.
constexpr int MAX_UNREACHABLE_NAMED = 3;
// The most grid steps a side of a survey takes: a map far larger than any level is surveyed
// coarser rather than for hours.
constexpr int MAX_SURVEY_STEPS = 2000;

// The lower clamp keeps one sample for a map smaller than a step: size 0.3 with step 0.5 truncates
// to 0 and becomes 1. That also keeps callers from dividing by zero steps.
int SurveySteps(float mapSize, float step) {
  return std::clamp(static_cast<int>(mapSize / step), 1, MAX_SURVEY_STEPS);
}

// A number is the index of a name in ROLE_NAMES, so the upper bound 6 has to change along with
// that list. Names must match exactly, including case.
bool IsRole(const Json& value) {
  std::string expected;
  if (value.is_number()) return json_check::Int(value, Between(0, 6), expected).has_value();
  if (!value.is_string()) return false;
  const std::string& name = value.get_ref<const std::string&>();
  return std::any_of(std::begin(ROLE_NAMES), std::end(ROLE_NAMES), [&](const char* r) { return name == r; });
}

// As the loader reads a position: each coordinate within the world's limits.
bool ReadVec3(const Json& value, Vector3& out) {
  std::string expected;
  const std::optional<Vector3> read = json_check::Vec3(value, {}, expected);
  // `out` is written only on success, so a field that cannot be read keeps the value it had.
  if (read) out = *read;
  return read.has_value();
}

// Gives the label used in messages, such as "LevelManager.mapSize". The component must have a
// string "type"; the JSON library throws if it holds something else.
std::string Field(const LevelFile::Use& use, std::string_view field) {
  return (*use.fields)["type"].get<std::string>() + "." + std::string(field);
}

// Bundles what each field read needs to look up a value and to report it against the right object.
// It holds references, so it must not outlive the file, use and report it was built from.
struct Reader {
  const LevelFile& file;
  const LevelFile::Use& use;
  LevelCheckReport& report;

  void Error(std::string_view field, std::string_view message) const {
    report.errors.push_back(file.Problem(use.object->path, Field(use, field), message));
  }
  const Json* Find(const char* field) const {
    const auto it = use.fields->find(field);
    return it == use.fields->end() ? nullptr : &*it;
  }
};

// Both fields are optional: when one is missing or wrong, the default in ManagerFields stays, and
// only the wrong one is reported.
void ReadMap(const Reader& reader, ManagerFields& manager) {
  if (const Json* center = reader.Find("mapCenter"); center && !ReadVec3(*center, manager.mapCenter)) {
    reader.Error("mapCenter", "expected [x, y, z] of finite numbers");
  }
  if (const Json* size = reader.Find("mapSize")) {
    std::string expected;
    // The `true` excludes 0, since a square without area gives the surveys nothing to sample.
    if (const std::optional<float> read = json_check::Float(*size, {0, MAX_MAP_SIZE, true}, expected)) {
      manager.mapSize = *read;
    } else {
      reader.Error("mapSize", expected);
    }
  }
}

void ReadCharacters(const Reader& reader, ManagerFields& manager) {
  const Json* list = reader.Find("characterProperty");
  if (!list || !list->is_array() || list->empty()) {
    reader.Error("characterProperty", "expected a list of {\"role\": ..., \"amount\": n}; the level has no characters");
    return;
  }
  // Wider than the int amounts, so that a long list of entries, each within its own limit, cannot
  // overflow the sum before it is compared with the limit.
  int64_t total = 0;
  for (const Json& entry : *list) {
    std::string expected;
    // The is_object test comes first because the lookup by name needs an object. An entry of
    // another kind gets no amount here and is reported below as lacking a role.
    const std::optional<int> amount = entry.is_object() && entry.contains("amount")
                                          ? json_check::Int(entry["amount"], Between(0, MAX_CHARACTERS), expected)
                                          : std::nullopt;
    // One error per entry, the role before the amount. A rejected entry adds nothing to the total,
    // so amounts 3, 4 and one with an unknown role count as 7.
    if (!entry.is_object() || !entry.contains("role") || !IsRole(entry["role"])) {
      reader.Error("characterProperty", "an entry's role is missing or not a role");
    } else if (!amount) {
      reader.Error("characterProperty", "an entry's amount is missing or not a whole number from 0 to " +
                                            std::to_string(MAX_CHARACTERS));
    } else {
      total += *amount;
    }
  }
  if (total > MAX_CHARACTERS) {
    reader.Error("characterProperty", "the amounts add up to " + std::to_string(total) +
                                          " characters; a match holds at most " + std::to_string(MAX_CHARACTERS));
    // `characters` is left as it was, so an excessive count never reaches the placement check.
    return;
  }
  manager.characters = static_cast<int>(total);
  if (manager.characters < 1) reader.Error("characterProperty", "the amounts add up to no character (the player is one)");
}

void ReadPositions(const Reader& reader, ManagerFields& manager) {
  const Json* list = reader.Find("characterPositions");
  if (!list) return;
  if (!list->is_array()) {
    reader.Error("characterPositions", "expected a list of {\"position\": [x, y, z]}");
    return;
  }
  for (const Json& entry : *list) {
    Vector3 p;
    if (!entry.is_object() || !entry.contains("position") || !ReadVec3(entry["position"], p)) {
      reader.Error("characterPositions", "expected a list of {\"position\": [x, y, z]}");
      // Stops at the first bad entry; the positions read before it stay in the list and are still
      // checked.
      return;
    }
    manager.characterPositions.push_back(p);
  }
}

// A point counts as on the mesh when the mesh has a spot within ON_MESH_DISTANCE of it, so small
// height differences between a marker and the floor are tolerated.
bool OnMesh(const Vector3& point) {
  NavMeshHit hit;
  return NavMesh::SamplePosition(point, hit, ON_MESH_DISTANCE);
}


// Every object named in `field` of `use` (a list of paths) stands on the mesh.
int CheckPointsOnMesh(const LevelFile& file, const Scene& scene, const LevelFile::Use& use, const char* field,
                      const std::optional<Vector3>& hub, LevelCheckReport& report) {
  const auto list = use.fields->find(field);
  // A missing field counts as no points. Callers that need a minimum number compare the result
  // themselves.
  if (list == use.fields->end() || !list->is_array()) return 0;
  int count = 0;
  for (const Json& path : *list) {
    if (!path.is_string()) continue;  // the reference check reports it
    const GameObject* point = FindLoaded(scene, path.get<std::string>());
    if (!point) continue;
    // Counts the entries that name a loaded object, whether or not they pass the tests below, so
    // the result is the length of the usable list and not the number of good points.
    ++count;
    const Vector3 p = point->transform().position();
    // Reachability is asked only of points on the mesh, which gives at most one error per point.
    // Without a hub there is nowhere to walk from, and that half of the test is skipped.
    if (!OnMesh(p)) {
      report.errors.push_back(file.Problem(use.object->path, Field(use, field),
                                           "point '" + path.get<std::string>() + "' at " + Text(p) +
                                               " is not on the navigation mesh"));
    } else if (hub && !Reachable(*hub, p)) {
      report.errors.push_back(file.Problem(use.object->path, Field(use, field),
                                           "point '" + path.get<std::string>() + "' at " + Text(p) +
                                               " cannot be walked to from the first character position"));
    }
  }
  return count;
}

// The same two tests as for listed points, applied to the position of the object that carries the
// component.
void CheckSpawnPoints(const LevelFile& file, const Scene& scene, const std::optional<Vector3>& hub,
                      LevelCheckReport& report) {
  for (const LevelFile::Use& use : file.Components("CharacterSpawner")) {
    const GameObject* point = FindLoaded(scene, use.object->path);
    if (!point) continue;
    const Vector3 p = point->transform().position();
    if (!OnMesh(p)) {
      report.errors.push_back(file.Problem(use.object->path, "CharacterSpawner",
                                           "the spawn point at " + Text(p) + " is not on the navigation mesh"));
    } else if (hub && !Reachable(*hub, p)) {
      report.errors.push_back(file.Problem(use.object->path, "CharacterSpawner",
                                           "the spawn point at " + Text(p) +
                                               " cannot be walked to from the first character position"));
    }
  }
}

// Floor at the map's height that no walk from the hub reaches: a room without a doorway.
void CheckReach(const LevelFile& file, const ManagerFields& manager, const Vector3& hub, LevelCheckReport& report) {
  // A large map gets a wider step so that the step limit still spans it: size 10000 gives max(2,
  // 10000 / 2000) = 5 and 2000 steps. Size 100 keeps step 2 and takes 50.
  const float step = std::max(REACH_STEP, manager.mapSize / MAX_SURVEY_STEPS);
  const int steps = SurveySteps(manager.mapSize, step);
  const float half = manager.mapSize / 2;
  std::string named;
  int unreachable = 0;
  for (int i = 0; i < steps; ++i) {
    for (int j = 0; j < steps; ++j) {
      // Samples the middle of a cell. With size 100 and step 2 the first sample is at -50 + 0.5 *
      // 2 = -49 from the centre, on both axes.
      const Vector3 p = manager.mapCenter + Vector3(-half + (i + 0.5f) * step, 0, -half + (j + 0.5f) * step);
      NavMeshHit hit;
      // Where no mesh lies near the sample there is no floor to judge. The walk is tested to the
      // mesh point that was found, not to the raw grid point.
      if (!NavMesh::SamplePosition(p, hit, ON_MESH_DISTANCE) || Reachable(hub, hit.position)) continue;
      if (++unreachable <= MAX_UNREACHABLE_NAMED) named += (named.empty() ? "" : ", ") + Text(hit.position);
    }
  }
  if (unreachable > 0) {
    report.errors.push_back(file.Problem(manager.use->object->path, Field(*manager.use, "mapSize"),
                                         std::to_string(unreachable) + " spots of floor cannot be walked to from the "
                                         "first character position, for example " + named));
  }
}

// The share of the map square (at the map's height) where a candidate finds the mesh within the
// placer's acceptance radius.
float Acceptance(const ManagerFields& manager) {
  // Here the cell size is the map size divided by the step count, so the cells fill the square
  // exactly: size 10.2 takes 20 steps of 0.51.
  const int steps = SurveySteps(manager.mapSize, SURVEY_STEP);
  const float half = manager.mapSize / 2;
  int accepted = 0;
  for (int i = 0; i < steps; ++i) {
    for (int j = 0; j < steps; ++j) {
      const Vector3 p = manager.mapCenter + Vector3(-half + (i + 0.5f) * manager.mapSize / steps, 0,
                                                    -half + (j + 0.5f) * manager.mapSize / steps);
      accepted += OnMesh(p) ? 1 : 0;
    }
  }
  // At most 2000 * 2000 = 4000000 cells, which an int holds.
  return static_cast<float>(accepted) / static_cast<float>(steps * steps);
}

// The most positions one seed's draws found, restarting until every character has a place.
struct SeedResult {
  int best = 0;
  // Whether the first attempt alone placed everyone; CheckPlacement turns this into a share over
  // all runs.
  bool firstTry = false;
};

// Sets the shared Random state once, before the loop, so a seed gives a repeatable run while each
// restart goes on with fresh draws. Seeding inside the loop would repeat the same attempt. The
// shared state stays changed after the call.
SeedResult PlaceWithRestarts(const ManagerFields& manager, uint64_t seed, const std::vector<Vector3>& fixed) {
  Random::InitState(seed);
  SeedResult result;
  for (int attempt = 0; attempt < MAX_PLACEMENT_ATTEMPTS; ++attempt) {
    const Placement placement =
        PlaceRandomly(manager.mapCenter, manager.mapSize, manager.characters, SPAWN_SPACING, fixed);
    // Fixed positions take up places too: with 6 characters and 1 fixed start, 5 accepted draws
    // are enough.
    const int found = placement.accepted + static_cast<int>(fixed.size());
    if (attempt == 0) result.firstTry = found >= manager.characters;
    // Attempts are not added up; the best single one is kept, and it is the number reported when
    // every attempt falls short.
    result.best = std::max(result.best, found);
    if (result.best >= manager.characters) break;
  }
  return result;
}

}  // namespace

// A walk from `hub` reaches `point` (both on the mesh).
bool Reachable(const Vector3& hub, const Vector3& point) {
  NavMeshPath path;
  // The status matters as well as the return value: a path that ends short of the target is not
  // PathComplete and counts as unreachable.
  return NavMesh::CalculatePath(hub, point, NavMesh::AllAreas, path) && path.status == NavMeshPathStatus::PathComplete;
}

std::string Text(const Vector3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

// Where every walk of the checks starts: the player's fixed start, or the first listed point.
std::optional<Vector3> Hub(const Scene& scene, const ManagerFields& manager, const LevelFile& file) {
  NavMeshHit hit;
  // Order decides the hub: the manager's own positions come first, then the first listed point of
  // each Spawner.
  std::vector<Vector3> starts = manager.characterPositions;
  for (const LevelFile::Use& spawner : file.Components("Spawner")) {
    const auto list = spawner.fields->find("listTransSpawn2ndFloor");
    if (list == spawner.fields->end() || !list->is_array() || list->empty() || !list->front().is_string()) continue;
    if (const GameObject* first = FindLoaded(scene, list->front().get<std::string>())) {
      starts.push_back(first->transform().position());
    }
  }
  for (const Vector3& start : starts) {
    // A start off the mesh is passed over for the next one. The result is the nearby mesh position
    // and not the start itself, so the walks begin on the mesh. With no usable start the caller
    // skips the reachability tests.
    if (NavMesh::SamplePosition(start, hit, ON_MESH_DISTANCE)) return hit.position;
  }
  return std::nullopt;
}

// The part before the first slash names a root object and the rest is looked up beneath it:
// "Level/Room/Door" finds root "Level", then "Room/Door". If several roots share the name, the
// search moves on to the next when one lacks the child. Returns null when nothing matches.
GameObject* FindLoaded(const Scene& scene, std::string_view path) {
  std::vector<GameObject*> roots;
  scene.GetRootGameObjects(roots);
  const size_t slash = path.find('/');
  for (GameObject* root : roots) {
    if (root->name != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

ManagerFields ReadManager(const LevelFile& file, LevelCheckReport& report) {
  ManagerFields manager;
  std::vector<LevelFile::Use> uses = file.Components("LevelManager");
  // These two types fill the same role as LevelManager, so all three count towards the single
  // manager a level must have.
  for (const char* variant : {"LevelMap2ndFloor", "LevelTutorialManager"}) {
    for (const LevelFile::Use& use : file.Components(variant)) uses.push_back(use);
  }
  if (uses.size() != 1) {
    // uses[1] exists here: the size is not 1, and the empty case is handled by the other branch.
    // The error points at the second manager found.
    report.errors.push_back(file.Problem(uses.empty() ? "(level)" : uses[1].object->path, "LevelManager",
                                         uses.empty() ? "the level has none" : "the level has more than one"));
    // manager.use is not set on this path, so the result must not go to checks that dereference
    // it.
    return manager;
  }
  manager.use = uses.front();
  manager.twoFloors = (*manager.use->fields)["type"] == "LevelMap2ndFloor";
  const Reader reader{file, *manager.use, report};
  ReadMap(reader, manager);
  ReadCharacters(reader, manager);
  ReadPositions(reader, manager);
  report.characters = manager.characters;
  report.mapSize = manager.mapSize;
  return manager;
}

void CheckColliders(const LevelFile& file, LevelCheckReport& report) {
  // Zero, negative and non-numeric values all fail; a box size of [1, 0, 2] is rejected for its 0.
  const auto positive = [](const Json& v) { return v.is_number() && v.get<double>() > 0 && std::isfinite(v.get<double>()); };
  for (const LevelFile::Object& o : file.objects()) {
    for (const Json* c : o.components) {
      const std::string& type = (*c)["type"].get_ref<const std::string&>();
      const auto reject = [&](const char* field, const char* rule) {
        report.errors.push_back(file.Problem(o.path, type + "." + field, std::string("degenerate collider: ") + rule));
      };
      // An absent field is accepted in this and the tests below; just the values written in the
      // file are judged.
      if (type == "BoxCollider" && c->contains("size")) {
        const Json& size = (*c)["size"];
        if (!size.is_array() || size.size() != 3 || !std::all_of(size.begin(), size.end(), positive)) {
          reject("size", "expected three positive sizes");
        }
      }
      if ((type == "SphereCollider" || type == "CapsuleCollider") && c->contains("radius") && !positive((*c)["radius"])) {
        reject("radius", "expected a positive radius");
      }
      if (type == "CapsuleCollider" && c->contains("height") && !positive((*c)["height"])) {
        reject("height", "expected a positive height");
      }
    }
  }
}

bool CheckMesh(const LevelFile& file, const ManagerFields& manager, LevelCheckReport& report) {
  const NavigationSystem* navigation = NavigationSystem::Current();
  NavMeshData* mesh = navigation ? navigation->ActiveMesh() : nullptr;
  // A missing navigation system, no active mesh and a mesh without content get the same error. The
  // false result means the mesh figures in the report were not filled in and that sampling would
  // find nothing.
  if (!mesh || mesh->IsEmpty()) {
    const auto surfaces = file.Components("NavMeshSurface");
    report.errors.push_back(file.Problem(surfaces.empty() ? "(level)" : surfaces.front().object->path,
                                         "NavMeshSurface", "the navigation mesh is empty"));
    return false;
  }
  report.navPolygons = mesh->PolygonCount();
  report.acceptance = Acceptance(manager);
  // An estimate from the sampled share: 0.25 of a 40 by 40 map gives 400. Floor the survey does
  // not meet at the map's height is not included.
  report.walkableArea = report.acceptance * manager.mapSize * manager.mapSize;
  return true;
}

void CheckFixedPoints(const LevelFile& file, const Scene& scene, const ManagerFields& manager,
                      LevelCheckReport& report) {
  for (const Vector3& p : manager.characterPositions) {
    if (!OnMesh(p)) {
      report.errors.push_back(file.Problem(manager.use->object->path, Field(*manager.use, "characterPositions"),
                                           "position " + Text(p) + " is not on the navigation mesh"));
    }
  }
  // One hub serves all the walks below, so points are compared with the same start. Without one,
  // the points are tested only for lying on the mesh and the floor survey is skipped.
  const std::optional<Vector3> hub = Hub(scene, manager, file);
  CheckSpawnPoints(file, scene, hub, report);
  for (const LevelFile::Use& world : file.Components("WorldAPI")) {
    // The count is not used for these lists; they may be any length, and only their points matter.
    CheckPointsOnMesh(file, scene, world, "ObjectSpawnPoints", hub, report);
    CheckPointsOnMesh(file, scene, world, "CoinSafePoints", hub, report);
  }
  if (hub) CheckReach(file, manager, *hub, report);
  if (!manager.twoFloors) return;
  const auto spawners = file.Components("Spawner");
  if (spawners.size() != 1) return;  // reported with the scene objects
  // Only a two-floor level gets this far. Its characters start on these points, so there must be
  // at least as many as characters; 5 points for 6 characters is an error even if all 5 are good.
  report.listedSpawns = CheckPointsOnMesh(file, scene, spawners.front(), "listTransSpawn2ndFloor", hub, report);
  if (report.listedSpawns < manager.characters) {
    report.errors.push_back(file.Problem(spawners.front().object->path, "Spawner.listTransSpawn2ndFloor",
                                         "lists " + std::to_string(report.listedSpawns) + " points for " +
                                             std::to_string(manager.characters) + " characters"));
  }
}

void CheckPlacement(const LevelFile& file, const ManagerFields& manager, const std::vector<uint64_t>& seeds,
                    LevelCheckReport& report) {
  // A two-floor level starts its characters on its listed points (checked with the fixed points).
  if (manager.twoFloors || manager.characters < 1) return;
  report.positionsNeeded = manager.characters;
  // Starts with one empty set, meaning no fixed position. A level with listed positions gets a
  // second run per seed in which the first of them is already taken, since that changes the room
  // left for the others.
  std::vector<std::vector<Vector3>> starts = {{}};
  if (!manager.characterPositions.empty()) starts.push_back({manager.characterPositions.front()});
  int firstTries = 0, runs = 0;
  for (uint64_t seed : seeds) {
    for (const std::vector<Vector3>& fixed : starts) {
      const SeedResult result = PlaceWithRestarts(manager, seed, fixed);
      // A negative minimum means no run has been recorded yet, so the first result replaces it;
      // later runs can only lower it.
      report.positionsFoundMin = report.positionsFoundMin < 0 ? result.best : std::min(report.positionsFoundMin, result.best);
      firstTries += result.firstTry ? 1 : 0;
      ++runs;
      if (result.best < manager.characters) {
        // The distance in this message is plain text, so a change of SPAWN_SPACING has to be
        // repeated here.
        report.errors.push_back(file.Problem(
            manager.use->object->path, Field(*manager.use, "mapSize"),
            "only " + std::to_string(result.best) + " of " + std::to_string(manager.characters) +
                " positions 25 units apart found in the map square (seed " + std::to_string(seed) +
                (fixed.empty() ? "" : ", after the fixed first position") + ")"));
      }
    }
    ++report.seedsChecked;
  }
  // Counted over runs, not seeds: 4 seeds with 2 start sets make 8 runs, and 6 first-try successes
  // give 0.75. An empty seed list gives 0 instead of a division by zero.
  report.firstTryShare = runs ? static_cast<float>(firstTries) / static_cast<float>(runs) : 0;
}

}  // namespace engine::level_checks
