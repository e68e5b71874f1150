#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/navigation_system.h"

namespace engine {

namespace {

// A destination off the mesh (inside a wall, over a gap) is taken to the nearest mesh point
// within this distance.
constexpr float DESTINATION_SEARCH_RADIUS = 10.0f;
// Closer than this to the end of its path an agent has arrived.
constexpr float ARRIVAL_DISTANCE = 0.005f;
// Braking plans with a part of the agent's acceleration, so that its speed, which may change by
// no more than the full acceleration, can follow the plan without overshooting.
constexpr float BRAKING_SHARE = 0.75f;
// Moves of the transform smaller than this are rounding, not someone moving the object.
constexpr float FOLLOW_TOLERANCE = 1e-3f;
constexpr float MIN_TURN_SPEED = 0.1f;
// Within a few hundredths of a degree of where it should look, an agent is not turned again.
constexpr float FACING_COSINE = 0.9999999f;

// Upright and looking along `direction` (horizontal, not zero) already: most frames of a walk.
bool FacesAlong(const Quaternion& rotation, const Vector3& direction) {
  const Vector3 forward = rotation * kForward;
  const Vector3 up = rotation * kUp;
  return up.y >= FACING_COSINE && glm::dot(forward, direction) >= FACING_COSINE * Magnitude(direction);
}

const ComponentReaderRegistration READER("NavMeshAgent", [](GameObject& o, const Json& f, LoadContext& ctx) {
  NavMeshAgent defaults;
  auto& a = o.AddComponent<NavMeshAgent>();
  a.speed = ctx.Float(o, f, "speed", defaults.speed);
  a.acceleration = ctx.Float(o, f, "acceleration", defaults.acceleration);
  a.angularSpeed = ctx.Float(o, f, "angularSpeed", defaults.angularSpeed);
  a.stoppingDistance = ctx.Float(o, f, "stoppingDistance", defaults.stoppingDistance);
  a.radius = ctx.Float(o, f, "radius", defaults.radius);
  a.height = ctx.Float(o, f, "height", defaults.height);
  a.baseOffset = ctx.Float(o, f, "baseOffset", defaults.baseOffset);
  a.autoBraking = ctx.Bool(o, f, "autoBraking", defaults.autoBraking);
  a.updatePosition = ctx.Bool(o, f, "updatePosition", defaults.updatePosition);
  a.updateRotation = ctx.Bool(o, f, "updateRotation", defaults.updateRotation);
});

}  // namespace

void NavMeshAgent::OnEnable() {
  NavigationSystem& system = InstallNavigation(gameObject().engine());
  system.Register(*this);
  failedPlacementEpoch_ = 0;
  BeforeStep(system);
}

void NavMeshAgent::OnDisable() {
  Leave();
  hasDestination_ = false;
  if (NavigationSystem* system = NavigationSystem::Of(gameObject().engine())) system->Unregister(*this);
}

NavMeshData* NavMeshAgent::Mesh() const {
  if (!follower_.IsPlaced()) return nullptr;
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  return system ? system->Mesh(meshId_) : nullptr;
}

float NavMeshAgent::MaxSpeedNow() const {
  if (isStopped) return 0;
  float maxSpeed = std::max(speed, 0.0f);
  if (hasDestination_ && follower_.SeesEnd()) {
    // Brake so as to come to rest at the stopping distance.
    const float left = follower_.DistanceOverCorners() - std::max(stoppingDistance, ARRIVAL_DISTANCE);
    if (left <= 0) return 0;
    if (autoBraking) maxSpeed = std::min(maxSpeed, std::sqrt(2 * BRAKING_SHARE * std::max(acceleration, 0.0f) * left));
  }
  return maxSpeed;
}

bool NavMeshAgent::TryPlace(NavigationSystem& system, const Vector3& position) {
  const NavMeshId meshId = system.ActiveMeshId();
  NavMeshData* mesh = system.Mesh(meshId);
  Vector3 onMesh;
  const NavPolyRef polygon = mesh ? mesh->FindNearestPolygon(position, mesh->PlacementExtents(), NAV_ALL_AREAS, onMesh) : 0;
  if (!polygon) {
    failedPlacementEpoch_ = system.epoch();
    return false;
  }
  meshId_ = meshId;
  meshVersion_ = mesh->Version();
  follower_.Place(polygon, onMesh);
  wrotePosition_ = false;
  return true;
}

void NavMeshAgent::Leave() {
  follower_.Leave();
  meshId_ = {};
  wrotePosition_ = false;
}

void NavMeshAgent::RequestDestination(NavMeshData& mesh) {
  hasDestination_ = false;
  NavMeshHit hit;
  const NavPolyRef target = mesh.SampleNearest(destination_, DESTINATION_SEARCH_RADIUS, NAV_ALL_AREAS, hit);
  if (!target) {
    follower_.ClearPath();
    return;
  }
  hasDestination_ = follower_.Plan(mesh, target, hit.position, NAV_ALL_AREAS);
  if (hasDestination_) destination_ = hit.position;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  NavMeshData* mesh = Mesh();
  if (!mesh) {
    Log::Warning("SetDestination on '" + name() + "': the agent is not on a navigation mesh");
    return false;
  }
  if (!IsFinite(target)) return false;
  destination_ = target;
  RequestDestination(*mesh);
  return hasDestination_;
}

float NavMeshAgent::remainingDistance() const {
  NavMeshData* mesh = Mesh();
  return mesh && hasDestination_ ? follower_.RemainingDistance(*mesh) : 0;
}

bool NavMeshAgent::hasPath() const { return Mesh() && hasDestination_ && follower_.HasPath(); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!Mesh()) return NavMeshPathStatus::PathInvalid;
  if (!hasDestination_) return NavMeshPathStatus::PathComplete;
  return follower_.IsPartial() ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

bool NavMeshAgent::isOnNavMesh() const { return Mesh() != nullptr; }

Vector3 NavMeshAgent::nextPosition() const {
  return Mesh() ? follower_.position() + Vector3(0, baseOffset, 0) : transform().position();
}

Vector3 NavMeshAgent::velocity() const { return Mesh() ? follower_.velocity() : Vector3(0); }

Vector3 NavMeshAgent::desiredVelocity() const { return Mesh() ? follower_.desiredVelocity() : Vector3(0); }

bool NavMeshAgent::Warp(const Vector3& position) {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  NavMeshData* mesh = system ? system->ActiveMesh() : nullptr;
  Vector3 onMesh;
  if (!isActiveAndEnabled() || !mesh || !mesh->FindNearestPolygon(position, mesh->PlacementExtents(), NAV_ALL_AREAS, onMesh)) {
    return false;
  }
  hasDestination_ = false;
  if (!TryPlace(*system, onMesh)) return false;
  if (updatePosition) WriteTransform(0);
  return true;
}

void NavMeshAgent::ResetPath() {
  follower_.ClearPath();
  hasDestination_ = false;
}

void NavMeshAgent::Move(const Vector3& offset) {
  NavMeshData* mesh = Mesh();
  if (!mesh || !IsFinite(offset)) return;
  follower_.Move(*mesh, offset, NAV_ALL_AREAS);
  if (updatePosition) WriteTransform(0);
}

// After the mesh was carved: its polygon may be renewed, its corridor broken.
bool NavMeshAgent::Revalidate(NavMeshData& mesh) {
  meshVersion_ = mesh.Version();
  bool pathBroken = false;
  if (!follower_.Revalidate(mesh, mesh.PlacementExtents(), NAV_ALL_AREAS, pathBroken)) return false;
  if (pathBroken && hasDestination_) RequestDestination(mesh);
  return true;
}

void NavMeshAgent::BeforeStep(NavigationSystem& system) {
  NavMeshData* mesh = Mesh();
  if (mesh && meshVersion_ != mesh->Version() && !Revalidate(*mesh)) {
    Leave();  // carved away under its feet: try again once the mesh changes
    failedPlacementEpoch_ = system.epoch();
    mesh = nullptr;
  }
  if (!mesh) {
    if (!meshId_.IsNull()) Leave();  // its mesh was unloaded
    if (failedPlacementEpoch_ == system.epoch() || !isActiveAndEnabled()) return;
    if (!TryPlace(system, transform().position() - Vector3(0, baseOffset, 0))) return;
    mesh = Mesh();
    if (hasDestination_) RequestDestination(*mesh);
  }
  if (updatePosition && wrotePosition_ && transform().WorldVersion() != writtenVersion_) {
    // Someone else moved the object: take the agent along, keeping its destination.
    writtenVersion_ = transform().WorldVersion();
    const Vector3 position = transform().position() - Vector3(0, baseOffset, 0);
    if (SqrMagnitude(position - follower_.position()) > FOLLOW_TOLERANCE * FOLLOW_TOLERANCE) {
      if (!TryPlace(system, position)) return Leave();
      mesh = Mesh();
      if (hasDestination_) RequestDestination(*mesh);
    }
  }
  if (follower_.NeedsLongerPath()) RequestDestination(*mesh);
}

void NavMeshAgent::Advance(float deltaTime) {
  NavMeshData* mesh = Mesh();
  if (!mesh) return;
  follower_.Step(*mesh, deltaTime, MaxSpeedNow(), acceleration, NAV_ALL_AREAS);
  WriteTransform(deltaTime);
}

void NavMeshAgent::WriteTransform(float deltaTime) {
  Transform& t = transform();
  if (updatePosition) t.SetPosition(follower_.position() + Vector3(0, baseOffset, 0));
  const Vector3& velocity = follower_.velocity();
  const Vector3 flat(velocity.x, 0, velocity.z);
  if (updateRotation && deltaTime > 0 && SqrMagnitude(flat) > MIN_TURN_SPEED * MIN_TURN_SPEED &&
      !FacesAlong(t.rotation(), flat)) {
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), angularSpeed * deltaTime));
  }
  wrotePosition_ = updatePosition;
  writtenVersion_ = t.WorldVersion();
}

}  // namespace engine
