#pragma once
// The checks of a level's collectible spawners, on its loaded scene and navigation mesh: every
// spawner names a kind, and every item it can lay out lands on the mesh near where the spawner
// means it to and not inside a wall or a piece of furniture. A line or a ring checks each of its
// points as the game computes them; a circle or a rectangle, whose items are drawn at random,
// checks its centre and points around its edge. Internal to the level checks.

#include "engine/assets/level_file.h"
#include "engine/assets/level_validation.h"

namespace engine {

class Scene;

namespace level_checks {

// How far an item may land from the point the spawner meant (the snap to the mesh moves it).
constexpr float SPAWN_SNAP_LIMIT = 2.0f;
// The height a pickup hovers at, where it must have room.
constexpr float PICKUP_HEIGHT = 0.9f;
constexpr float PICKUP_RADIUS = 0.3f;

void CheckSpawners(const LevelFile& file, const Scene& scene, LevelCheckReport& report);

}  // namespace level_checks

}  // namespace engine
