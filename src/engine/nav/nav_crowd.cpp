#include "engine/nav/nav_crowd.h"

#include <algorithm>

#include "engine/nav/nav_detour.h"

namespace engine {

namespace {
// Path following without avoidance: agents pass through each other as the game wants, so they
// look for no neighbours (a zero query range) and steer only along their corridors. Corridors
// are planned in full when a destination is set, so the crowd's per-frame visibility shortcut
// (a mesh ray cast for every agent every frame) would buy little for a sixth of the tick.
constexpr unsigned char UPDATE_FLAGS = DT_CROWD_ANTICIPATE_TURNS;
// With avoidance off, Detour uses an agent's radius only to slow it down within two radii of the
// goal, linearly, which makes the last metre a long crawl. Our agents brake by their own
// acceleration instead (NavMeshAgent), so the crowd sees them all this small.
constexpr float STEERING_RADIUS = 0.05f;
constexpr float STEERING_HEIGHT = 2.0f;
// How far ahead an agent looks for a straighter way along its corridor.
constexpr float PATH_OPTIMIZATION_RANGE = 15.0f;
}  // namespace

NavCrowd::NavCrowd(NavMeshData& mesh) : generations_(MAX_AGENTS, 1) {
  if (!mesh.detourMesh()) return;
  crowd_.reset(dtAllocCrowd());
  if (crowd_ && !crowd_->init(MAX_AGENTS, std::max(mesh.settings().agentRadius, STEERING_RADIUS), mesh.detourMesh())) {
    crowd_.reset();
  }
}

NavCrowd::~NavCrowd() = default;

dtCrowdAgentParams NavCrowd::ParamsFor(const NavCrowdAgentSettings& s) {
  dtCrowdAgentParams p{};
  p.radius = STEERING_RADIUS;
  p.height = STEERING_HEIGHT;
  p.maxAcceleration = std::max(s.acceleration, 0.0f);
  p.maxSpeed = std::max(s.maxSpeed, 0.0f);
  p.collisionQueryRange = 0;
  p.pathOptimizationRange = PATH_OPTIMIZATION_RANGE;
  p.separationWeight = 0;
  p.updateFlags = UPDATE_FLAGS;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

NavCrowdAgentId NavCrowd::Add(const Vector3& position, const NavCrowdAgentSettings& settings) {
  if (!crowd_) return {};
  const dtCrowdAgentParams params = ParamsFor(settings);
  const int index = crowd_->addAgent(nav_detail::Ptr(position), &params);
  if (index < 0) return {};
  return {index, generations_[static_cast<size_t>(index)]};
}

void NavCrowd::Remove(NavCrowdAgentId id) {
  if (!Get(id)) return;
  crowd_->removeAgent(id.index);
  ++generations_[static_cast<size_t>(id.index)];
}

dtCrowdAgent* NavCrowd::Get(NavCrowdAgentId id) const {
  if (!crowd_ || id.index < 0 || id.index >= MAX_AGENTS) return nullptr;
  if (generations_[static_cast<size_t>(id.index)] != id.generation) return nullptr;
  dtCrowdAgent* agent = crowd_->getEditableAgent(id.index);
  return agent && agent->active ? agent : nullptr;
}

void NavCrowd::Apply(NavCrowdAgentId id, const NavCrowdAgentSettings& settings) {
  if (!Get(id)) return;
  const dtCrowdAgentParams params = ParamsFor(settings);
  crowd_->updateAgentParameters(id.index, &params);
}

bool NavCrowd::SetPath(NavCrowdAgentId id, uint32_t targetPolygon, const NavCorridor& corridor, NavMeshData& mesh) {
  dtCrowdAgent* agent = Get(id);
  if (!agent || !crowd_->requestMoveTarget(id.index, targetPolygon, nav_detail::Ptr(corridor.end))) return false;
  agent->corridor.setCorridor(nav_detail::Ptr(corridor.end), corridor.polygons, corridor.count);
  agent->boundary.reset();
  agent->partial = corridor.partial;
  agent->targetState = DT_CROWDAGENT_TARGET_VALID;
  agent->targetReplanTime = 0;
  // The corners the crowd steers by, so the new path reads right before the next step.
  agent->ncorners = agent->corridor.findCorners(agent->cornerVerts, agent->cornerFlags, agent->cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, mesh.detourQuery(),
                                                &mesh.Filter(NAV_ALL_AREAS));
  return true;
}

void NavCrowd::ResetMoveTarget(NavCrowdAgentId id) {
  if (Get(id)) crowd_->resetMoveTarget(id.index);
}

void NavCrowd::Update(float deltaTime) {
  if (crowd_ && deltaTime > 0) crowd_->update(deltaTime, nullptr);
}

}  // namespace engine
