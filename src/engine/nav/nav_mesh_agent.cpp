#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/navigation_system.h"

namespace engine {

namespace {

using nav_detail::Ptr;
using nav_detail::ToVector;

// A destination off the mesh (inside a wall, over a gap) is taken to the nearest mesh point
// within this distance.
constexpr float DESTINATION_SEARCH_RADIUS = 10.0f;
// Closer than this to the end of its path an agent has arrived (Detour would creep on forever).
constexpr float ARRIVAL_DISTANCE = 0.005f;
// Braking plans with a part of the agent's acceleration, so that its speed, which may change by
// no more than the full acceleration, can follow the plan without overshooting.
constexpr float BRAKING_SHARE = 0.75f;
// Moves of the transform smaller than this are rounding, not someone moving the object.
constexpr float FOLLOW_TOLERANCE = 1e-3f;
constexpr float MIN_TURN_SPEED = 0.1f;
// Within a few hundredths of a degree of where it should look, an agent is not turned again.
constexpr float FACING_COSINE = 0.9999999f;

bool IsPending(const dtCrowdAgent& a) {
  return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING || a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool SeesPathEnd(const dtCrowdAgent& a) {
  return a.ncorners > 0 && (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END);
}

float DistanceOverCorners(const dtCrowdAgent& a) {
  float d = 0;
  Vector3 from = ToVector(a.npos);
  for (int i = 0; i < a.ncorners; ++i) {
    const Vector3 corner = ToVector(&a.cornerVerts[i * 3]);
    d += Distance(from, corner);
    from = corner;
  }
  return d;
}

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

dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  NavCrowd* crowd = system ? system->Crowd(meshId_, false) : nullptr;
  return crowd ? crowd->Get(crowdId_) : nullptr;
}

NavCrowdAgentSettings NavMeshAgent::CrowdSettings(const dtCrowdAgent& agent) const {
  float maxSpeed = std::max(speed, 0.0f);
  if (isStopped) {
    maxSpeed = 0;
  } else if (hasDestination_ && agent.targetState == DT_CROWDAGENT_TARGET_VALID && SeesPathEnd(agent)) {
    // Brake so as to come to rest at the stopping distance.
    const float left = DistanceOverCorners(agent) - std::max(stoppingDistance, ARRIVAL_DISTANCE);
    if (left <= 0) {
      maxSpeed = 0;
    } else if (autoBraking) {
      maxSpeed = std::min(maxSpeed, std::sqrt(2 * BRAKING_SHARE * std::max(acceleration, 0.0f) * left));
    }
  }
  return {maxSpeed, acceleration};
}

bool NavMeshAgent::TryPlace(NavigationSystem& system, const Vector3& position) {
  const NavMeshId meshId = system.ActiveMeshId();
  NavMeshData* mesh = system.Mesh(meshId);
  Vector3 onMesh;
  if (!mesh || !mesh->FindNearestPolygon(position, mesh->PlacementExtents(), NAV_ALL_AREAS, onMesh)) {
    failedPlacementEpoch_ = system.epoch();
    return false;
  }
  Leave();
  NavCrowd* crowd = system.Crowd(meshId, true);
  const NavCrowdAgentSettings settings{std::max(speed, 0.0f), acceleration};
  const NavCrowdAgentId id = crowd ? crowd->Add(onMesh, settings) : NavCrowdAgentId{};
  if (id.IsNull()) {
    Log::Warning("NavMeshAgent on '" + name() + "': the navigation crowd is full, the agent stays off the mesh");
    failedPlacementEpoch_ = system.epoch();
    return false;
  }
  meshId_ = meshId;
  crowdId_ = id;
  applied_ = settings;
  keptDistanceStep_ = 0;
  return true;
}

void NavMeshAgent::Leave() {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  if (NavCrowd* crowd = system ? system->Crowd(meshId_, false) : nullptr) crowd->Remove(crowdId_);
  meshId_ = {};
  crowdId_ = {};
  wrotePosition_ = false;
}

void NavMeshAgent::RequestDestination(NavigationSystem& system) {
  NavMeshData* mesh = system.Mesh(meshId_);
  NavCrowd* crowd = system.Crowd(meshId_, false);
  const dtCrowdAgent* agent = crowd ? crowd->Get(crowdId_) : nullptr;
  hasDestination_ = false;
  if (!mesh || !agent) return;
  NavMeshHit hit;
  const NavPolyRef target = mesh->SampleNearest(destination_, DESTINATION_SEARCH_RADIUS, NAV_ALL_AREAS, hit);
  NavCorridor corridor;
  if (!target || !mesh->FindCorridor(agent->corridor.getFirstPoly(), ToVector(agent->npos), target, hit.position,
                                     NAV_ALL_AREAS, corridor)) {
    return;
  }
  hasDestination_ = crowd->SetPath(crowdId_, target, corridor, *mesh);
  destination_ = hit.position;
  keptDistanceStep_ = 0;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  const dtCrowdAgent* agent = CrowdAgent();
  if (!system || !agent || agent->state == DT_CROWDAGENT_STATE_INVALID) {
    Log::Warning("SetDestination on '" + name() + "': the agent is not on a navigation mesh");
    return false;
  }
  if (!IsFinite(target)) return false;
  destination_ = target;
  RequestDestination(*system);
  return hasDestination_;
}

float NavMeshAgent::remainingDistance() const {
  const dtCrowdAgent* agent = CrowdAgent();
  if (!agent || !hasDestination_) return 0;
  if (IsPending(*agent)) return Distance(ToVector(agent->npos), destination_);
  return DistanceAlongPath(*agent);
}

float NavMeshAgent::DistanceAlongPath(const dtCrowdAgent& agent) const {
  if (agent.ncorners == 0 || SeesPathEnd(agent)) return DistanceOverCorners(agent);
  // The crowd keeps only the next few corners; beyond them, string-pull the whole corridor,
  // once per step however often the game asks.
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  NavMeshData* mesh = system ? system->Mesh(meshId_) : nullptr;
  if (!mesh) return DistanceOverCorners(agent);
  if (keptDistanceStep_ != system->steps()) {
    const dtPathCorridor& corridor = agent.corridor;
    keptDistance_ = mesh->PathLength(ToVector(agent.npos), ToVector(corridor.getTarget()), corridor.getPath(),
                                     corridor.getPathCount());
    keptDistanceStep_ = system->steps();
  }
  return keptDistance_;
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent && hasDestination_ && IsPending(*agent);
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent && hasDestination_ && agent->targetState != DT_CROWDAGENT_TARGET_FAILED &&
         agent->targetState != DT_CROWDAGENT_TARGET_NONE;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  const dtCrowdAgent* agent = CrowdAgent();
  if (!agent || agent->state == DT_CROWDAGENT_STATE_INVALID) return NavMeshPathStatus::PathInvalid;
  if (!hasDestination_) return NavMeshPathStatus::PathComplete;
  if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
  return agent->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

bool NavMeshAgent::isOnNavMesh() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

Vector3 NavMeshAgent::nextPosition() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent ? ToVector(agent->npos) + Vector3(0, baseOffset, 0) : transform().position();
}

Vector3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent ? ToVector(agent->vel) : Vector3(0);
}

Vector3 NavMeshAgent::desiredVelocity() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent ? ToVector(agent->dvel) : Vector3(0);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  NavMeshData* mesh = system ? system->ActiveMesh() : nullptr;
  Vector3 onMesh;
  if (!isActiveAndEnabled() || !mesh || !mesh->FindNearestPolygon(position, mesh->PlacementExtents(), NAV_ALL_AREAS, onMesh)) {
    return false;
  }
  hasDestination_ = false;
  if (!TryPlace(*system, onMesh)) return false;
  if (const dtCrowdAgent* agent = CrowdAgent(); agent && updatePosition) WriteTransform(*agent, 0);
  return true;
}

void NavMeshAgent::ResetPath() {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  if (NavCrowd* crowd = system ? system->Crowd(meshId_, false) : nullptr) crowd->ResetMoveTarget(crowdId_);
  hasDestination_ = false;
}

void NavMeshAgent::Move(const Vector3& offset) {
  NavigationSystem* system = NavigationSystem::Of(gameObject().engine());
  NavMeshData* mesh = system ? system->Mesh(meshId_) : nullptr;
  dtCrowdAgent* agent = CrowdAgent();
  if (!mesh || !agent || !IsFinite(offset)) return;
  const Vector3 target = ToVector(agent->npos) + offset;
  agent->corridor.movePosition(Ptr(target), mesh->detourQuery(), &mesh->Filter(NAV_ALL_AREAS));
  std::copy(agent->corridor.getPos(), agent->corridor.getPos() + 3, agent->npos);
  keptDistanceStep_ = 0;
  if (updatePosition) WriteTransform(*agent, 0);
}

void NavMeshAgent::BeforeStep(NavigationSystem& system) {
  dtCrowdAgent* agent = CrowdAgent();
  if (agent && agent->state == DT_CROWDAGENT_STATE_INVALID) {
    Leave();  // carved away under its feet: try again once the mesh changes
    failedPlacementEpoch_ = system.epoch();
    agent = nullptr;
  }
  if (!agent) {
    if (!meshId_.IsNull()) Leave();  // its mesh was unloaded
    if (failedPlacementEpoch_ == system.epoch() || !isActiveAndEnabled()) return;
    if (!TryPlace(system, transform().position() - Vector3(0, baseOffset, 0))) return;
    if (hasDestination_) RequestDestination(system);
    agent = CrowdAgent();
  }
  if (updatePosition && wrotePosition_ && transform().WorldVersion() != writtenVersion_) {
    // Someone else moved the object: take the agent along, keeping its destination.
    writtenVersion_ = transform().WorldVersion();
    const Vector3 position = transform().position() - Vector3(0, baseOffset, 0);
    if (SqrMagnitude(position - ToVector(agent->npos)) > FOLLOW_TOLERANCE * FOLLOW_TOLERANCE) {
      if (!TryPlace(system, position)) return Leave();
      if (hasDestination_) RequestDestination(system);
      agent = CrowdAgent();
    }
  }
  const NavCrowdAgentSettings settings = CrowdSettings(*agent);
  if (!(settings == applied_)) {
    system.Crowd(meshId_, false)->Apply(crowdId_, settings);
    applied_ = settings;
  }
}

void NavMeshAgent::AfterStep(float deltaTime) {
  if (const dtCrowdAgent* agent = CrowdAgent()) WriteTransform(*agent, deltaTime);
}

void NavMeshAgent::WriteTransform(const dtCrowdAgent& agent, float deltaTime) {
  Transform& t = transform();
  if (updatePosition) t.SetPosition(ToVector(agent.npos) + Vector3(0, baseOffset, 0));
  const Vector3 flat(agent.vel[0], 0, agent.vel[2]);
  if (updateRotation && deltaTime > 0 && SqrMagnitude(flat) > MIN_TURN_SPEED * MIN_TURN_SPEED &&
      !FacesAlong(t.rotation(), flat)) {
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), angularSpeed * deltaTime));
  }
  wrotePosition_ = updatePosition;
  writtenVersion_ = t.WorldVersion();
}

}  // namespace engine
