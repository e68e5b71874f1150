/*
 * Adapts match set-up to a map with two floors by overriding two hooks of the base level manager.
 * The registered reader builds the component from scene content, filling the shared fields and
 * then its own.
 */
#include "game/level_map_2nd_floor.h"

#include <cmath>
#include <string>

#include "core/enum_uti.h"
#include "engine/core/game_object.h"
#include "game/spawner.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("LevelMap2ndFloor", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  auto& manager = object.AddComponent<LevelMap2ndFloor>();
  ReadLevelManagerFields(manager, object, fields, context);
  manager.mapCenter2ndFloor = context.Vec3(object, fields, "mapCenter2ndFloor", manager.mapCenter2ndFloor);
  manager.mapSize2ndFloor =
      context.Float(object, fields, "mapSize2ndFloor", manager.mapSize2ndFloor, {0, LevelManager::MAX_MAP_SIZE, true});
  manager.minDistance2ndFloor =
      context.Float(object, fields, "minDistance2ndFloor", manager.minDistance2ndFloor, engine::AtLeast(0));
});
}  // namespace

// Halves are rounded up, so 3 Kira become 2 and a single one stays 1 instead of vanishing; only
// zero gives zero.
int LevelMap2ndFloor::KillerCount(Role role) const {
  const int killers = KiraAmount();
  if (EnumUti::IsHuman(role)) return killers;
  return static_cast<int>(std::ceil(static_cast<float>(killers) * MONSTER_PLAYER_KILLER_FACTOR));
}

std::optional<std::vector<engine::Vector3>> LevelMap2ndFloor::SpawnPositions(int count) {
  std::optional<std::vector<engine::Vector3>> listed = Spawner::Instance()->GetRandomSpawnPositionMap2ndFloor(count);
  // An empty result must come with setUpError filled in, since that text is the reason reported
  // for the failed set-up.
  if (!listed) {
    setUpError = "the two-floor map lists " + std::to_string(Spawner::Instance()->listTransSpawn2ndFloor.size()) +
                 " spawn points for " + std::to_string(count) + " characters";
  }
  return listed;
}

}  // namespace hh
