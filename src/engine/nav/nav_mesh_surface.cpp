/*
 * Gathers the static boxes of the surface's scene, has the builder turn them into a mesh and
 * registers the result with the navigation system. A surface read from a file is baked by deferred
 * work, and `loaded_` carries the mesh if that work runs before Awake. Whichever of the two comes
 * second does the registering, which is what `bakePending_` and `awake_` decide. A surface without
 * a pending or finished bake goes through BuildNavMesh instead, which registers an empty mesh when
 * baking fails.
 */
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

constexpr const char* EMPTY_MESH =
    "the navigation mesh is empty (no static walkable BoxCollider has room for an agent)";

}  // namespace

// The surface's reader; a friend, so that the bake can be scheduled for when the file's objects
// all exist.
struct NavMeshSurfaceLoading {
  static void Read(GameObject& o, const Json& f, LoadContext& ctx) {
    auto& surface = o.AddComponent<NavMeshSurface>();
    NavMeshBuildSettings& s = surface.settings;
    // Each setting's present value is passed along as the fallback, so the defaults stay in
    // NavMeshBuildSettings alone.
    s.agentRadius = ctx.Float(o, f, "agentRadius", s.agentRadius);
    s.agentHeight = ctx.Float(o, f, "agentHeight", s.agentHeight);
    s.maxClimb = ctx.Float(o, f, "maxClimb", s.maxClimb);
    s.maxSlope = ctx.Float(o, f, "maxSlope", s.maxSlope);
    s.cellSize = ctx.Float(o, f, "cellSize", s.cellSize);
    s.cellHeight = ctx.Float(o, f, "cellHeight", s.cellHeight);
    s.tileSize = ctx.Int(o, f, "tileSize", s.tileSize);
    s.maxObstacles = ctx.Int(o, f, "maxObstacles", s.maxObstacles);
    surface.sourceFile = ctx.file();
    const std::string problem = NavMeshBuilder::CheckSettings(s);
    if (!problem.empty()) {
      // Returns with `bakePending_` still false, so no bake is deferred for settings that failed
      // the check.
      ctx.Error(o, "NavMeshSurface", problem);
      return;
    }
    // Deferred work runs inside the build, while the surface and the context both live.
    surface.bakePending_ = true;
    ctx.Defer([&surface, &ctx] { surface.BakeWhileLoading(ctx); });
  }
};

namespace {
const ComponentReaderRegistration READER("NavMeshSurface", NavMeshSurfaceLoading::Read);
}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Awake() {
  awake_ = true;
  if (bakePending_) return;  // objects built into a scene that is already awake: the bake comes
  // Nothing is loaded when the surface was made in code, and also when the bake during loading
  // returned no mesh.
  if (!loaded_) return BuildNavMesh();
  meshId_ = InstallNavigation(gameObject().engine()).AddNavMesh(std::move(loaded_));
}

void NavMeshSurface::BuildNavMesh() {
  NavigationSystem& system = InstallNavigation(gameObject().engine());
  system.RemoveNavMesh(meshId_);
  std::string problem;
  std::unique_ptr<NavMeshData> mesh = Bake(problem);
  if (!problem.empty()) Log::Problem(Where() + ": " + problem + "; agents will find no way");
  // Empty geometry with default settings, not the surface's own, since those may be why the bake
  // failed. `problem` has been logged by now and may be overwritten.
  if (!mesh) mesh = NavMeshBuilder::Build(NavGeometry{}, NavMeshBuildSettings{}, problem);
  meshId_ = system.AddNavMesh(std::move(mesh));
}

void NavMeshSurface::BakeWhileLoading(LoadContext& context) {
  bakePending_ = false;
  std::string problem;
  loaded_ = Bake(problem);
  if (!problem.empty()) context.Error(gameObject(), "NavMeshSurface", problem);
  // Before Awake the mesh stays in `loaded_` for Awake to register; after it, this is the last
  // chance to do so.
  if (!awake_ || !loaded_) return;
  NavigationSystem& system = InstallNavigation(gameObject().engine());
  system.RemoveNavMesh(meshId_);
  meshId_ = system.AddNavMesh(std::move(loaded_));
}

std::unique_ptr<NavMeshData> NavMeshSurface::Bake(std::string& problem) const {
  NavGeometry geometry;
  CollectGeometry(geometry);
  std::string error;
  std::unique_ptr<NavMeshData> mesh = NavMeshBuilder::Build(geometry, settings, error);
  if (!mesh) {
    problem = "the navigation mesh could not be baked (" + error + ")";
  } else if (mesh->IsEmpty()) {
    problem = EMPTY_MESH;
  }
  return mesh;
}

void NavMeshSurface::OnDestroy() {
  // Looks the system up instead of installing it, and skips the removal when there is none.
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
      // Boxes that are not walkable pass this test: they go in with the flag false, as obstacles.
      if (!box->enabled() || box->isTrigger() || !box->IsStatic()) continue;
      // The box's place and extent come from its world matrix alone; the two vectors are the same
      // for every box.
      geometry.AddBox(box->worldMatrix(), Vector3(0), Vector3(1), box->walkable());
    }
  }
}

std::string NavMeshSurface::Where() const {
  std::string where = sourceFile;
  // Without a source file this gives, for example, "scene 'Cave' (object 'Floor')", with "?" for
  // the name when there is no scene.
  if (where.empty()) where = "scene '" + (gameObject().scene() ? gameObject().scene()->name() : std::string("?")) + "'";
  return where + " (object '" + name() + "')";
}

}  // namespace engine
