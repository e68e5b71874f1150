#pragma once
// The checks of a level that need its loaded scene and navigation mesh: the level manager's
// fields as the file gives them, the mesh, the fixed spawn points and the random placer. Internal
// to the level checks (level_validation.cpp); the entry point is CheckLevel.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/level_file.h"
#include "engine/assets/level_validation.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class Scene;

namespace level_checks {

// The defaults the level manager sets when the file leaves a field out.
constexpr float DEFAULT_MAP_SIZE = 48.62f;
// What the level manager accepts, as it reads the file: a match of at most 200 characters on a
// map square of at most 10 km.
constexpr int MAX_CHARACTERS = 200;
constexpr float MAX_MAP_SIZE = 10000;
// The spacing the match spawns its characters at.
constexpr float SPAWN_SPACING = 25.0f;
// How near the mesh a fixed point must stand (the random placer's own acceptance radius).
constexpr float ON_MESH_DISTANCE = 1.0f;

// The level manager (or its two-floor variant) as its fields stand in the file.
struct ManagerFields {
  std::optional<LevelFile::Use> use;  // empty when the level has none, or more than one
  bool twoFloors = false;
  int characters = 0;
  Vector3 mapCenter{0};
  float mapSize = DEFAULT_MAP_SIZE;
  std::vector<Vector3> characterPositions;
};

// The loaded object at a path of names from a root of `scene` ("Spots/Spawns/Bot_1").
GameObject* FindLoaded(const Scene& scene, std::string_view path);

ManagerFields ReadManager(const LevelFile& file, LevelCheckReport& report);

// Where every walk of the checks starts: the player's fixed start, or the first listed point;
// nothing when neither stands on the mesh.
std::optional<Vector3> Hub(const Scene& scene, const ManagerFields& manager, const LevelFile& file);
// A walk from `hub` reaches `point` (both on the mesh).
bool Reachable(const Vector3& hub, const Vector3& point);
// "(x, y, z)" to the centimetre.
std::string Text(const Vector3& p);

// Every collider of the file has a positive, finite size; a degenerate one never reaches the
// physics, so the level would miss a wall or a floor.
void CheckColliders(const LevelFile& file, LevelCheckReport& report);

// The active mesh exists and is not empty; fills the mesh figures of the report.
bool CheckMesh(const LevelFile& file, const ManagerFields& manager, LevelCheckReport& report);

// The fixed character positions, the spawn points, the quest points and a two-floor level's spawn
// list stand on the mesh and can be walked to from the first character position, no floor at the
// map's height is cut off from it, and the list has a point for every character.
void CheckFixedPoints(const LevelFile& file, const Scene& scene, const ManagerFields& manager,
                      LevelCheckReport& report);

// The random placer finds a place for every character 25 units apart, with and without the fixed
// first position, for each seed (restarting the draw as often as it takes, up to a bound).
void CheckPlacement(const LevelFile& file, const ManagerFields& manager, const std::vector<uint64_t>& seeds,
                    LevelCheckReport& report);

}  // namespace level_checks
}  // namespace engine
