/*
 * Keeps the navigation meshes, agents and obstacles of one engine and steps them each frame.
 * Meshes live in reusable slots addressed by index and generation, while a separate load order
 * decides which one is active. Update first lets obstacles sync and meshes carve, then moves the
 * agents, so agents step over the carved result. Adding, removing or carving a mesh raises the
 * shared epoch.
 */
#include "engine/nav/navigation_system.h"

#include <algorithm>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) { installed_.push_back(this); }

NavigationSystem::~NavigationSystem() { std::erase(installed_, this); }

NavigationSystem* NavigationSystem::Of(const Engine& engine) {
  for (NavigationSystem* system : installed_) {
    // Engines are matched by address, so several can each have their own system in the static
    // list.
    if (&system->engine_ == &engine) return system;
  }
  return nullptr;
}

NavigationSystem* NavigationSystem::Current() { return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr; }

NavMeshId NavigationSystem::AddNavMesh(std::unique_ptr<NavMeshData> mesh) {
  if (!mesh) return {};
  auto free = std::find_if(meshes_.begin(), meshes_.end(), [](const MeshSlot& s) { return !s.mesh; });
  if (free == meshes_.end()) free = meshes_.insert(meshes_.end(), MeshSlot{});
  // Reusing an emptied slot keeps its generation, which RemoveNavMesh already raised, so ids of
  // the former mesh do not match the new one.
  free->mesh = std::move(mesh);
  const auto index = static_cast<uint32_t>(free - meshes_.begin());
  loadOrder_.push_back(index);
  ++epoch_;
  // Agents that are already enabled (their scene woke before the surface) find their place now,
  // before any Start asks them for a path.
  for (const Handle<NavMeshAgent>& agent : agents_) {
    if (NavMeshAgent* a = agent.Get()) a->BeforeStep(*this);
  }
  return {index, free->generation};
}

void NavigationSystem::RemoveNavMesh(NavMeshId id) {
  if (!Mesh(id)) return;
  MeshSlot& slot = meshes_[id.index];
  slot.mesh.reset();
  // Outdates every id handed out for this slot: after removing {0, 1}, the next mesh in slot 0
  // gets {0, 2}.
  ++slot.generation;
  std::erase(loadOrder_, id.index);
  ++epoch_;
}

NavMeshData* NavigationSystem::Mesh(NavMeshId id) const {
  if (id.IsNull() || id.index >= meshes_.size()) return nullptr;
  const MeshSlot& slot = meshes_[id.index];
  return slot.generation == id.generation ? slot.mesh.get() : nullptr;
}

NavMeshId NavigationSystem::ActiveMeshId() const {
  if (loadOrder_.empty()) return {};
  // The newest mesh is last; once it is removed, the one loaded before it becomes active again.
  const uint32_t index = loadOrder_.back();
  return {index, meshes_[index].generation};
}

void NavigationSystem::Register(NavMeshAgent& agent) { agents_.emplace_back(&agent); }
void NavigationSystem::Unregister(NavMeshAgent& agent) { std::erase(agents_, Handle<NavMeshAgent>(&agent)); }
void NavigationSystem::Register(NavMeshObstacle& obstacle) { obstacles_.emplace_back(&obstacle); }
void NavigationSystem::Unregister(NavMeshObstacle& obstacle) { std::erase(obstacles_, Handle<NavMeshObstacle>(&obstacle)); }

void NavigationSystem::Update(float deltaTime) {
  UpdateCarving(deltaTime);
  StepAgents(deltaTime);
}

void NavigationSystem::UpdateCarving(float deltaTime) {
  for (const Handle<NavMeshObstacle>& obstacle : obstacles_) {
    if (NavMeshObstacle* o = obstacle.Get()) o->Sync(*this, deltaTime);
  }
  for (MeshSlot& slot : meshes_) {
    // Runs after every obstacle has synced, so one pass takes in all their changes.
    if (slot.mesh && slot.mesh->UpdateCarving()) ++epoch_;
  }
}

void NavigationSystem::StepAgents(float deltaTime) {
  if (deltaTime <= 0) return;  // paused: agents hold still
  // The agents list does not change during the step: nothing below enables or disables agents.
  // Agents do not see each other, so each takes its whole step in turn.
  for (const Handle<NavMeshAgent>& agent : agents_) {
    if (NavMeshAgent* a = agent.Get()) {
      a->BeforeStep(*this);
      a->Advance(deltaTime);
    }
  }
}

NavigationSystem& InstallNavigation(Engine& engine) {
  // Returning the existing system keeps a repeated call from adding a second one to the engine.
  if (NavigationSystem* existing = NavigationSystem::Of(engine)) return *existing;
  return engine.AddSystem(std::make_unique<NavigationSystem>(engine));
}

}  // namespace engine
