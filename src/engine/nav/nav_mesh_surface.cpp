#include "engine/nav/nav_mesh_surface.h"

#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

const ComponentReaderRegistration READER("NavMeshSurface", [](GameObject& o, const Json& f, LoadContext& ctx) {
  auto& surface = o.AddComponent<NavMeshSurface>();
  NavMeshBuildSettings& s = surface.settings;
  s.agentRadius = ctx.Float(o, f, "agentRadius", s.agentRadius);
  s.agentHeight = ctx.Float(o, f, "agentHeight", s.agentHeight);
  s.maxClimb = ctx.Float(o, f, "maxClimb", s.maxClimb);
  s.maxSlope = ctx.Float(o, f, "maxSlope", s.maxSlope);
  s.cellSize = ctx.Float(o, f, "cellSize", s.cellSize);
  s.cellHeight = ctx.Float(o, f, "cellHeight", s.cellHeight);
  s.tileSize = ctx.Int(o, f, "tileSize", s.tileSize);
  s.maxObstacles = ctx.Int(o, f, "maxObstacles", s.maxObstacles);
  const std::string problem = NavMeshBuilder::CheckSettings(s);
  if (!problem.empty()) ctx.Error(o, "NavMeshSurface", problem);
  surface.sourceFile = ctx.file();
});

}  // namespace

void NavMeshSurface::Awake() { BuildNavMesh(); }

void NavMeshSurface::BuildNavMesh() {
  NavigationSystem& system = InstallNavigation(gameObject().engine());
  system.RemoveNavMesh(meshId_);
  NavGeometry geometry;
  CollectGeometry(geometry);
  std::string error;
  std::unique_ptr<NavMeshData> mesh = NavMeshBuilder::Build(geometry, settings, error);
  if (!mesh) {
    Log::Problem(Where() + ": the navigation mesh could not be baked (" + error + "); agents will find no way");
    mesh = NavMeshBuilder::Build(NavGeometry{}, NavMeshBuildSettings{}, error);
  } else if (mesh->IsEmpty()) {
    Log::Problem(Where() + ": the navigation mesh is empty (no static walkable BoxCollider has room for an agent); " +
                 "agents will find no way");
  }
  meshId_ = system.AddNavMesh(std::move(mesh));
}

void NavMeshSurface::OnDestroy() {
  if (NavigationSystem* system = NavigationSystem::Of(gameObject().engine())) system->RemoveNavMesh(meshId_);
  meshId_ = {};
}

void NavMeshSurface::CollectGeometry(NavGeometry& geometry) const {
  const Scene* scene = gameObject().scene();
  std::vector<BoxCollider*> boxes;
  for (const auto& object : gameObject().engine().objects()) {
    if (object->scene() != scene || !object->activeInHierarchy() || object->IsDestroyRequested()) continue;
    boxes.clear();
    object->GetComponents(boxes);
    for (const BoxCollider* box : boxes) {
      if (!box->enabled() || box->isTrigger() || !box->IsStatic()) continue;
      geometry.AddBox(box->worldMatrix(), Vector3(0), Vector3(1), box->walkable());
    }
  }
}

std::string NavMeshSurface::Where() const {
  std::string where = sourceFile;
  if (where.empty()) where = "scene '" + (gameObject().scene() ? gameObject().scene()->name() : std::string("?")) + "'";
  return where + " (object '" + name() + "')";
}

}  // namespace engine
