/*
 * Cuts an obstacle's shape out of the active navigation mesh and takes the cut back when the
 * obstacle moves, is disabled or stops carving. Sync drives this: it follows the transform, drops
 * a hole that no longer fits, and cuts a new one once the obstacle has settled. Adding and
 * removing only queue changes on the mesh, which shows them after its next UpdateCarving. At most
 * one hole is held at a time, known by its reference and the mesh it was cut in.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"

namespace engine {

namespace {

constexpr float TURN_THRESHOLD_DEGREES = 1.0f;

const ComponentReaderRegistration READER("NavMeshObstacle", [](GameObject& o, const Json& f, LoadContext& ctx) {
  NavMeshObstacle defaults;
  auto& obstacle = o.AddComponent<NavMeshObstacle>();
  const std::string shape = ctx.String(o, f, "shape", "Box");
  if (shape == "Capsule") {
    obstacle.shape = NavMeshObstacleShape::Capsule;
  } else if (shape != "Box") {
    // The error leaves the shape as the component was constructed, and the remaining fields are
    // still read.
    ctx.Error(o, "shape", "expected \"Box\" or \"Capsule\", not \"" + shape + "\"");
  }
  obstacle.center = ctx.Vec3(o, f, "center", defaults.center);
  obstacle.size = ctx.Vec3(o, f, "size", defaults.size);
  obstacle.radius = ctx.Float(o, f, "radius", defaults.radius);
  obstacle.height = ctx.Float(o, f, "height", defaults.height);
  obstacle.carving = ctx.Bool(o, f, "carving", defaults.carving);
  obstacle.carvingMoveThreshold = ctx.Float(o, f, "carvingMoveThreshold", defaults.carvingMoveThreshold);
  obstacle.carveOnlyStationary = ctx.Bool(o, f, "carveOnlyStationary", defaults.carveOnlyStationary);
  obstacle.carvingTimeToStationary = ctx.Float(o, f, "carvingTimeToStationary", defaults.carvingTimeToStationary);
});

}  // namespace

void NavMeshObstacle::OnEnable() {
  InstallNavigation(gameObject().engine()).Register(*this);
  lastPose_ = CurrentPose();
  lastVersion_ = transform().WorldVersion();
  stillTime_ = 0;
  // Until the first move, the obstacle counts as settled, so it carves without waiting out
  // carvingTimeToStationary.
  hasMoved_ = false;
  refusedMesh_ = {};
}

void NavMeshObstacle::OnDisable() {
  if (NavigationSystem* system = NavigationSystem::Of(gameObject().engine())) {
    Uncarve(*system);
    system->Unregister(*this);
  }
}

NavMeshObstacle::Pose NavMeshObstacle::CurrentPose() const {
  const Transform& t = transform();
  // Only yaw is kept, since the carved shapes stay upright; the absolute scale keeps mirrored
  // objects from giving negative sizes.
  return {t.TransformPoint(center), t.eulerAngles().y, glm::abs(t.lossyScale())};
}

bool NavMeshObstacle::Differs(const Pose& a, const Pose& b) const {
  return Distance(a.position, b.position) > carvingMoveThreshold ||
         std::abs(DeltaAngle(a.yaw, b.yaw)) > TURN_THRESHOLD_DEGREES || SqrMagnitude(a.scale - b.scale) > 1e-6f;
}

void NavMeshObstacle::Sync(NavigationSystem& system, float deltaTime) {
  const NavMeshId active = system.ActiveMeshId();
  // Comes before the early return, so that switching carving off or losing the active mesh still
  // removes the old hole.
  if (carvedRef_ && (carvedMesh_ != active || !carving)) Uncarve(system);
  if (!carving || active.IsNull()) return;

  // lastPose_ is where the obstacle was when it was last seen moving.
  bool moved = false;
  if (transform().WorldVersion() != lastVersion_) {
    lastVersion_ = transform().WorldVersion();
    const Pose now = CurrentPose();
    if (Differs(now, lastPose_)) {
      // Stored only past a threshold, so slow creep adds up: with a threshold of 0.1, steps of
      // 0.04 count as a move at the third (0.12).
      lastPose_ = now;
      moved = true;
    }
  }
  if (moved) {
    stillTime_ = 0;
    hasMoved_ = true;
    refusedMesh_ = {};
  } else {
    stillTime_ += deltaTime;
  }
  // Without carveOnlyStationary, the new hole is cut in this same call; otherwise it waits until
  // the obstacle has been still long enough.
  if (carvedRef_ && Differs(lastPose_, carvedPose_)) Uncarve(system);
  const bool settled = !carveOnlyStationary || !hasMoved_ || stillTime_ >= carvingTimeToStationary;
  if (!carvedRef_ && settled && refusedMesh_ != active) Carve(system, CurrentPose());
}

void NavMeshObstacle::Carve(NavigationSystem& system, const Pose& pose) {
  const NavMeshId meshId = system.ActiveMeshId();
  NavMeshData* mesh = system.Mesh(meshId);
  if (!mesh || mesh->IsEmpty()) return;  // nothing to cut
  // Widened by the agent radius, as the baked walls are, and reaching an agent's height below
  // itself: whatever hangs lower than an agent's head blocks the floor beneath.
  const NavMeshBuildSettings& s = mesh->settings();
  if (shape == NavMeshObstacleShape::Capsule) {
    const float r = radius * std::max(pose.scale.x, pose.scale.z) + s.agentRadius;
    const float h = height * pose.scale.y;
    const Vector3 base = pose.position - Vector3(0, h * 0.5f + s.agentHeight, 0);
    carvedRef_ = mesh->AddCylinderObstacle(base, r, h + s.agentHeight);
  } else {
    // Only the bottom drops: with height 1 and agentHeight 2, half.y is 1.5 and the centre sinks
    // by 1, spanning -2.5 to +0.5.
    Vector3 half = size * pose.scale * 0.5f + Vector3(s.agentRadius, s.agentHeight * 0.5f, s.agentRadius);
    carvedRef_ = mesh->AddBoxObstacle(pose.position - Vector3(0, s.agentHeight * 0.5f, 0), half, pose.yaw);
  }
  if (!carvedRef_) {
    Log::Warning("NavMeshObstacle on '" + name() + "': the navigation mesh takes no more obstacles");
    // Keeps Sync from retrying and logging on every call; a move or re-enabling allows another
    // attempt.
    refusedMesh_ = meshId;
    return;
  }
  carvedMesh_ = meshId;
  carvedPose_ = pose;
}

void NavMeshObstacle::Uncarve(NavigationSystem& system) {
  // The mesh may already be gone; the reference is cleared either way.
  if (NavMeshData* mesh = system.Mesh(carvedMesh_)) mesh->RemoveObstacle(carvedRef_);
  carvedRef_ = 0;
  carvedMesh_ = {};
}

}  // namespace engine
