/*
 * Draws spawn points for a level and keeps the latest list in static state. The
 * GetRandomSpawnPosition forms all end in the one taking a list of fixed points, which seeds
 * positions, resets both flags and appends random draws. GetRandomOnMap tests its candidates
 * against positions, so each point has to be appended before the next is drawn. The two-floor draw
 * picks from the scene's listed points instead and leaves the flags as they were.
 */
#include "game/spawner.h"

#include "core/list_ulti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "game/content_fields.h"
#include "game/level_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("Spawner", [](engine::GameObject& object, const engine::Json& fields,
                                                         engine::LoadContext& context) {
  auto& spawner = object.AddComponent<Spawner>();
  fields::ObjectRefs(context, object, fields, "listTransSpawn2ndFloor", spawner, &Spawner::listTransSpawn2ndFloor);
});
}  // namespace

void Spawner::Awake() { instance_ = this; }

void Spawner::OnDestroy() {
  // Another spawner may have taken the instance in its own Awake by now; only the current holder
  // clears it.
  if (instance_.Get() == this) instance_.Reset();
}

std::vector<engine::Vector3> Spawner::GetRandomSpawnPosition(int count, float spacing) {
  return GetRandomSpawnPosition(count, std::vector<engine::Vector3>{}, spacing);
}

std::vector<engine::Vector3> Spawner::GetRandomSpawnPosition(int count, const engine::Vector3& fixed, float spacing) {
  return GetRandomSpawnPosition(count, std::vector<engine::Vector3>{fixed}, spacing);
}

std::vector<engine::Vector3> Spawner::GetRandomSpawnPosition(int count, const std::vector<engine::Vector3>& fixed,
                                                             float spacing) {
  positions = fixed;
  lastDrawSpaced = lastDrawOnMesh = true;
  // The fixed points count towards the total: a count of 5 with 2 fixed points draws 3 more. With
  // as many fixed points as the count, or more, nothing is drawn and all the fixed ones are
  // returned.
  AppendRandom(count - static_cast<int>(fixed.size()), spacing);
  return positions;
}

void Spawner::AppendRandom(int count, float spacing) {
  for (int i = 0; i < count; ++i) positions.push_back(GetRandomOnMap(spacing));
}

bool Spawner::FarFromAll(const engine::Vector3& candidate, float spacing) {
  for (const engine::Vector3& p : positions) {
    if (engine::SqrMagnitude(candidate - p) < spacing * spacing) return false;
  }
  return true;
}

engine::Vector3 Spawner::GetRandomOnMap(float spacing) {
  const LevelManager* level = LevelManager::Instance();
  const engine::Vector3 center = level ? level->mapCenter : engine::Vector3(0);
  // Without a level the square is centred on the origin and reaches 24.31 to each side.
  const float half = (level ? level->mapSize : 48.62f) / 2;
  engine::NavMeshHit hit;
  std::optional<engine::Vector3> lastOnMesh;
  for (int draw = 0; draw <= MAX_REDRAWS; ++draw) {
    const engine::Vector3 candidate =
        center + engine::Vector3(engine::Random::Range(-half, half), 0, engine::Random::Range(-half, half));
    if (!engine::NavMesh::SamplePosition(candidate, hit, NAV_MESH_SNAP)) continue;
    if (FarFromAll(candidate, spacing)) return hit.position;
    // Remembered so that a crowded map still yields a point on the mesh; the centre is the last
    // resort.
    lastOnMesh = hit.position;
  }
  engine::Log::Warning("Cannot find position!");
  lastDrawSpaced = false;
  if (!lastOnMesh) lastDrawOnMesh = false;
  return lastOnMesh.value_or(center);
}

std::optional<std::vector<engine::Vector3>> Spawner::GetRandomSpawnPositionMap2ndFloor(int count) {
  std::vector<engine::Vector3> listed;
  for (const auto& point : listTransSpawn2ndFloor) {
    if (const engine::GameObject* object = point.Get()) listed.push_back(object->transform().position());
  }
  // Counted after the handles that no longer resolve were skipped. On this exit positions keeps
  // its previous content.
  if (static_cast<int>(listed.size()) < count) return std::nullopt;
  std::vector<engine::Vector3> drawn;
  for (int i = 0; i < count; ++i) {
    const int index = engine::Random::Range(0, static_cast<int>(listed.size()));
    drawn.push_back(listed[static_cast<size_t>(index)]);
    // Removing the drawn point rules out repetition. The check above keeps the list from running
    // dry: 4 points out of 6 are drawn from 6, 5, 4 and then 3 entries.
    listed.erase(listed.begin() + index);
  }
  ListUlti::Shuffle(drawn);
  positions = drawn;
  return drawn;
}

}  // namespace hh
