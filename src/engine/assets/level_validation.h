#pragma once
// Whether a level scene is playable: it loads through the real loader, its navigation mesh
// bakes and is not empty, the fixed spawn points stand on it, the random placer finds as many
// positions 25 units apart as the level has characters, every object path, template and data
// asset it names exists, and its cameras and point lists are there. Used by the level validator
// (tools/validate) and by the test over every shipped level.
//
// The level's game components (level manager, spawners, doors, ...) are read straight from the
// file, so the checks hold before and after those components are built. Every problem is one
// line naming the file, the object and the field, as the loader's own errors do.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct LevelCheckOptions {
  // Seeds of the random placer; every one must place every character.
  std::vector<uint64_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
  // Rebake the mesh once more, timed, for the report (the validator tool; tests never time).
  bool timeBake = false;
};

struct LevelCheckReport {
  std::string key;   // "Level5"
  std::string file;  // the level file
  std::vector<std::string> errors;
  std::vector<std::string> pendingTypes;  // game component types the loader skips until they are built
  int characters = 0;          // the sum of characterProperty amounts
  int listedSpawns = -1;       // a two-floor level's spawn list; -1 for random placement
  float mapSize = 0;
  float walkableArea = 0;      // square metres of mesh at the map's height inside the map square
  float acceptance = 0;        // share of the map square the random placer accepts (0..1)
  int positionsNeeded = 0;     // 25-apart positions the random placer must find (after a fixed first)
  int positionsFoundMin = -1;  // the fewest it found over every seed and start; -1 when not run
  int seedsChecked = 0;
  float firstTryShare = 0;     // share of seeds and starts whose first draw placed every character
  int navPolygons = 0;
  double bakeMilliseconds = -1;

  bool ok() const { return errors.empty(); }
  // One line: characters, area, positions found, bake time.
  std::string Summary() const;
};

// Loads <contentRoot>/levels/<key>.json into a fresh engine and checks it.
LevelCheckReport CheckLevel(const std::filesystem::path& contentRoot, const std::string& key,
                            const LevelCheckOptions& options = {});

// The keys of <contentRoot>/levels/Level<N>.json, by N.
std::vector<std::string> ListLevelKeys(const std::filesystem::path& contentRoot);

// The level order in <contentRoot>/levels/Main.json: every level it names must exist; returns
// the problems.
std::vector<std::string> CheckLevelLoop(const std::filesystem::path& contentRoot);

// The random spawn placer of the game, on the active navigation mesh of the current engine:
// after `fixed`, adds `count` - |fixed| points drawn uniformly in the square of side `mapSize`
// around `mapCenter` (at its height), each accepted when the mesh lies within 1 unit of it and
// it is at least `spacing` from every point already placed, up to 101 candidates per point; a
// point is the mesh point of its candidate. `accepted` counts the points that met the rule (a
// point that ran out of candidates is the last candidate's mesh point, and is not counted).
struct Placement {
  std::vector<Vector3> positions;
  int accepted = 0;
};
Placement PlaceRandomly(const Vector3& mapCenter, float mapSize, int count, float spacing,
                        std::vector<Vector3> fixed = {});

}  // namespace engine
