/*
 * Alternates between walking to a random point on the navigation mesh and resting there. Move runs
 * the cycle through reachDestinationTimeStamp, which holds the arrival time during a rest and -1
 * during a walk. IsResting reads that stamp together with nextRestTime, so the two must be changed
 * together.
 */
#include "characters/ai/patrol_behaviour.h"

#include "characters/character.h"
#include "characters/role_data.h"
#include "collectibles/collector.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

namespace hh {

PatrolBehaviour::PatrolBehaviour(Character& character) : BaseCharacterBehaviour(character), agent_(&character.Agent()) {}

void PatrolBehaviour::OnStart() {
  // Patrolling starts as if it had just arrived, so the first point is picked only once the rest
  // time is over.
  reachDestinationTimeStamp = engine::Time::time();
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  if (character().dataRole) agent->angularSpeed = character().dataRole->TurningSpeed();
  agent->updateRotation = true;
}

void PatrolBehaviour::Update() {
  if (character().CanMove()) Move();
  if (character().collector) character().collector->Collect();
}

bool PatrolBehaviour::IsResting(float now) const {
  // The -1 must be ruled out first, as it is a marker and not a time. An arrival at 12.0 with a
  // rest of 0.5 rests through 12.5.
  return reachDestinationTimeStamp != -1 && now - reachDestinationTimeStamp <= nextRestTime;
}

engine::Vector3 PatrolBehaviour::RandomPoint() const {
  const float radius = static_cast<float>(engine::Random::Range(10, 20));
  const engine::Vector2 offset = engine::Random::insideUnitCircle() * radius;
  const engine::Vector3 around = character().transform().position() + engine::Vector3(offset.x, 0, offset.y);
  engine::NavMeshHit hit;
  engine::NavMesh::SamplePosition(around, hit, radius, engine::NavMesh::AllAreas);
  return hit.position;
}

void PatrolBehaviour::Move() {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  if (agent->isStopped) agent->isStopped = false;
  agent->speed = 0.9f * character().Speed();
  BaseCharacterBehaviour::Move();
  const float now = engine::Time::time();
  SetMovingState(!IsResting(now));
  if (agent->remainingDistance() > 0.5f) return;  // still walking
  if (reachDestinationTimeStamp == -1) {
    reachDestinationTimeStamp = now;
    // Aiming at its own position keeps the agent from creeping over the last half unit during the
    // rest.
    agent->SetDestination(character().transform().position());
  } else if (!IsResting(now)) {
    agent->SetDestination(RandomPoint());
    nextRestTime = IsRandomRestTime ? engine::Random::Range(0.2f, RestTime) : RestTime;
    reachDestinationTimeStamp = -1;
  }
}

void PatrolBehaviour::OnExit() {
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->isStopped = true;
}

}  // namespace hh
