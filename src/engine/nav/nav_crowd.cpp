#include "engine/nav/nav_crowd.h"

#include <algorithm>

#include "engine/nav/nav_detour.h"

namespace engine {

namespace {
// Path following without avoidance: agents pass through each other as the game wants, so they
// look for no neighbours (a zero query range) and steer only along their corridors.
constexpr unsigned char UPDATE_FLAGS = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS;
// Detour divides by the radius when slowing down at the goal, so it never reaches zero.
constexpr float MIN_RADIUS = 0.05f;
constexpr float MIN_HEIGHT = 0.1f;
}  // namespace

NavCrowd::NavCrowd(NavMeshData& mesh) : generations_(MAX_AGENTS, 1) {
  if (!mesh.detourMesh()) return;
  crowd_.reset(dtAllocCrowd());
  if (crowd_ && !crowd_->init(MAX_AGENTS, std::max(mesh.settings().agentRadius, MIN_RADIUS), mesh.detourMesh())) {
    crowd_.reset();
  }
}

NavCrowd::~NavCrowd() = default;

dtCrowdAgentParams NavCrowd::ParamsFor(const NavCrowdAgentSettings& s) {
  dtCrowdAgentParams p{};
  p.radius = std::max(s.radius, MIN_RADIUS);
  p.height = std::max(s.height, MIN_HEIGHT);
  p.maxAcceleration = std::max(s.acceleration, 0.0f);
  p.maxSpeed = std::max(s.maxSpeed, 0.0f);
  p.collisionQueryRange = 0;
  p.pathOptimizationRange = p.radius * 30.0f;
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

bool NavCrowd::RequestMoveTarget(NavCrowdAgentId id, uint32_t polygon, const Vector3& target) {
  return Get(id) && crowd_->requestMoveTarget(id.index, polygon, nav_detail::Ptr(target));
}

void NavCrowd::ResetMoveTarget(NavCrowdAgentId id) {
  if (Get(id)) crowd_->resetMoveTarget(id.index);
}

void NavCrowd::Update(float deltaTime) {
  if (crowd_ && deltaTime > 0) crowd_->update(deltaTime, nullptr);
}

}  // namespace engine
