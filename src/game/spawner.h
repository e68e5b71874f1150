#pragma once
// The random placer of a level: spawn positions drawn in the map square, on the navigation
// mesh, spread a given spacing apart. A two-floor map draws from its listed spawn points.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace hh {

class Spawner : public engine::Component {
 public:
  static constexpr int MAX_REDRAWS = 100;  // 101 candidates in all
  static constexpr float NAV_MESH_SNAP = 1;

  static Spawner* Instance() { return instance_.Get(); }

  std::vector<engine::Handle<engine::GameObject>> listTransSpawn2ndFloor;
  // The list being built by the last draw.
  static inline std::vector<engine::Vector3> positions;
  // Whether every point of the last draw kept the spacing, and whether every one lies on the
  // navigation mesh.
  static inline bool lastDrawSpaced = true;
  static inline bool lastDrawOnMesh = true;

  void Awake() override;
  void OnDestroy() override;

  // `count` random points; the forms with fixed points put those first.
  std::vector<engine::Vector3> GetRandomSpawnPosition(int count, float spacing);
  std::vector<engine::Vector3> GetRandomSpawnPosition(int count, const engine::Vector3& fixed, float spacing);
  std::vector<engine::Vector3> GetRandomSpawnPosition(int count, const std::vector<engine::Vector3>& fixed,
                                                      float spacing);
  // `count` of the listed two-floor points without repetition, shuffled; nothing when the list
  // has fewer.
  std::optional<std::vector<engine::Vector3>> GetRandomSpawnPositionMap2ndFloor(int count);

  // One point on the navigation mesh inside the map square, at least `spacing` from every point
  // in `positions`. After 101 candidates it logs "Cannot find position!", clears lastDrawSpaced
  // and returns the mesh point of the last candidate that had one (clearing lastDrawOnMesh when
  // none had).
  engine::Vector3 GetRandomOnMap(float spacing);

 private:
  void AppendRandom(int count, float spacing);
  static bool FarFromAll(const engine::Vector3& candidate, float spacing);

  static inline engine::Handle<Spawner> instance_;
};

}  // namespace hh
