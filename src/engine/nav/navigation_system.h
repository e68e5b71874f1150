#pragma once
// The navigation of one engine: the loaded meshes, the agents moving on them and the obstacles
// carving them. The newest loaded mesh is the active one: queries go to it and new agents are
// placed on it. Its Update runs after the components' Update (see Engine::Step): obstacles carve
// first, then the crowds step and the agents write their transforms.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/nav/nav_ids.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;

class NavigationSystem final : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;

  // The system installed in `engine`, or in the current engine; null when none is.
  static NavigationSystem* Of(const Engine& engine);
  static NavigationSystem* Current();

  NavMeshId AddNavMesh(std::unique_ptr<NavMeshData> mesh);
  // Agents on the mesh drop off it (safely: they read as off the mesh) and obstacles move on to
  // the next active mesh.
  void RemoveNavMesh(NavMeshId id);
  NavMeshData* Mesh(NavMeshId id) const;
  NavMeshId ActiveMeshId() const;
  NavMeshData* ActiveMesh() const { return Mesh(ActiveMeshId()); }

  void Update(float deltaTime) override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  struct MeshSlot {
    std::unique_ptr<NavMeshData> mesh;
    uint32_t generation = 1;
  };

  // Grows whenever a mesh comes, goes or is carved: agents that found no place on the mesh try
  // again only then. (Agents on a mesh notice its carving by the mesh's own version.)
  uint64_t epoch() const { return epoch_; }
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);
  void UpdateCarving(float deltaTime);
  void StepAgents(float deltaTime);

  static inline std::vector<NavigationSystem*> installed_;

  Engine& engine_;
  std::vector<MeshSlot> meshes_;
  std::vector<uint32_t> loadOrder_;  // slots of the loaded meshes, oldest first
  std::vector<Handle<NavMeshAgent>> agents_;
  std::vector<Handle<NavMeshObstacle>> obstacles_;
  uint64_t epoch_ = 1;
};

// Adds the navigation system to `engine` once; later calls return the same one.
NavigationSystem& InstallNavigation(Engine& engine);

}  // namespace engine
