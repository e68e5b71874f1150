/*
 * Moves a pet after its owner: the navigation agent plans the path and this component writes the
 * position and rotation. Init binds the owner and places the pet, and without an owner Update does
 * nothing. Each update aims the agent at the owner's position plus an offset, sets its speed from
 * the distance to the owner and then steps to the agent's next position. The offset is held by a
 * countdown that GetFollowOffset runs down and Init resets.
 */
#include "characters/pet_controller.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("PetController", [](engine::GameObject& object, const engine::Json& fields,
                                                               engine::LoadContext& context) {
  PetController& pet = object.AddComponent<PetController>();
  pet.id = context.Int(object, fields, "id", pet.id);
  pet.radiusBehindOwner = context.Float(object, fields, "radiusBehindOwner", pet.radiusBehindOwner);
  pet.speed = context.Float(object, fields, "speed", pet.speed);
  pet.offsetTimeDelay = context.Float(object, fields, "offsetTimeDelay", pet.offsetTimeDelay);
});

// Compass angle of a horizontal direction: 0 along +z, growing towards +x, in 0 .. 360.
float CompassDegrees(const engine::Vector3& direction) {
  // With x before z the angle starts at +z: +x gives 90, while -x gives -90, which becomes 270.
  const float degrees = glm::degrees(std::atan2(direction.x, direction.z));
  return degrees < 0 ? degrees + 360 : degrees;
}

engine::Vector3 CompassDirection(float degrees) {
  const float radians = glm::radians(degrees);
  return {std::sin(radians), 0, std::cos(radians)};
}

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void PetController::Awake() {
  if (engine::NavMeshAgent* agent = Agent()) {
    // Otherwise the agent would write the transform as well and compete with Update.
    agent->updatePosition = false;
    agent->updateRotation = false;
  }
}

engine::NavMeshAgent* PetController::Agent() const { return gameObject().GetComponent<engine::NavMeshAgent>(); }

engine::Animator* PetController::PetAnimator() const {
  return gameObject().GetComponentInChildren<engine::Animator>(true);
}

Character* PetController::Owner() const { return owner_.Get(); }

float PetController::Speed() const {
  Character* owner = Owner();
  return std::max(owner ? owner->Speed() : 0.0f, speed);
}

float PetController::ChaseSpeed(float distance) const {
  // Speed grows with the lag and equals Speed() at twice the radius. With a speed of 8 and a
  // radius of 3, a distance of 3 gives 4, 6 gives 8, and 15 or more gives the cap of 20. The
  // radius divides here, so it must not be zero.
  return std::min(Speed() * distance / (2 * radiusBehindOwner), MAX_SPEED);
}

engine::Vector3 PetController::GetFollowOffset(float deltaTime) {
  // The call that takes the counter to zero or below still returns the old offset; the next one
  // draws a new spot.
  if (offsetTimeCounter > 0) {
    offsetTimeCounter -= deltaTime;
    return offsetLastPosition;
  }
  offsetTimeCounter = offsetTimeDelay;
  const Character* owner = Owner();
  const engine::Vector3 backward = owner ? -owner->transform().forward() : engine::Vector3(0, 0, -1);
  // An owner facing +z has its back at 180 degrees, so the spot falls between 90 and 270, in the
  // half circle behind. Sums below 0 or above 360 do no harm to the sine and cosine.
  const float degrees = CompassDegrees(backward) + static_cast<float>(engine::Random::Range(-90, 90));
  offsetLastPosition = CompassDirection(degrees) * radiusBehindOwner;
  return offsetLastPosition;
}

void PetController::Init(Character& owner) {
  owner_ = &owner;
  offsetTimeCounter = 0;  // a fresh spot
  const engine::Vector3 spot = owner.transform().position() + GetFollowOffset(0);
  transform().SetPosition(spot);
  // The agent keeps a position of its own. Without the warp it would plan from its old place, and
  // the next Update would pull the pet back there.
  if (engine::NavMeshAgent* agent = Agent(); agent && agent->isActiveAndEnabled()) agent->Warp(spot);
  if (engine::Animator* animator = PetAnimator()) animator->SetTrigger("Action");
}

void PetController::Update() {
  Character* owner = Owner();
  engine::NavMeshAgent* agent = Agent();
  if (!owner || !agent || !agent->isOnNavMesh()) return;
  const engine::Vector3 ownerAt = owner->transform().position();
  const engine::Vector3 at = transform().position();
  target = ownerAt + GetFollowOffset(engine::Time::deltaTime());
  agent->SetDestination(target);
  agent->speed = ChaseSpeed(engine::Magnitude(ownerAt - at));
  const engine::Vector3 next = agent->nextPosition();
  // The pet was last set to the agent's position, so an exact match means that the agent has not
  // moved since.
  const bool running = next != at;
  if (engine::Animator* animator = PetAnimator()) animator->SetBool("Run", running);
  if (!running) return;
  // Height is dropped so that the pet stays upright on slopes. A purely vertical step leaves no
  // direction to look in, and the rotation is kept.
  const engine::Vector3 step = Flat(next - at);
  if (engine::Magnitude(step) > 1e-5f) {
    transform().SetRotation(
        engine::RotateTowards(transform().rotation(), engine::LookRotation(step), MAX_TURN_DEGREES));
  }
  transform().SetPosition(next);
}

}  // namespace hh
