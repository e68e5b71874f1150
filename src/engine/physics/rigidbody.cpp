/*
 * Keeps a body's settings and forwards its motion to the engine's Simulation. `body_` decides the
 * path: at 0 or above it is the body's index in the simulation, below 0 the component only stores
 * values. Setters store a field and then call `Changed`, which queues the body to be filed again.
 * Velocities live in Bullet while the body is filed and in the members otherwise. Forces, moves
 * and sleep calls are dropped for a body that is not filed.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/simulation.h"

namespace engine {

namespace {
const ComponentReaderRegistration kRigidbodyReader("Rigidbody", [](GameObject& o, const Json& f, LoadContext& ctx) {
  auto& body = o.AddComponent<Rigidbody>();
  body.SetMass(ctx.Float(o, f, "mass", 1.0f));
  body.SetDrag(ctx.Float(o, f, "drag", 0.0f));
  body.SetAngularDrag(ctx.Float(o, f, "angularDrag", 0.05f));
  body.SetUseGravity(ctx.Bool(o, f, "useGravity", true));
  body.SetIsKinematic(ctx.Bool(o, f, "isKinematic", false));
  body.SetConstraints(ctx.Int(o, f, "constraints", RigidbodyConstraints::None));
  // Must follow `SetConstraints`, which replaces the whole mask, while this adds to it:
  // constraints 2 with freezeRotation gives 2 | 112 = 114. A false value leaves the rotation bits
  // of "constraints" alone.
  if (ctx.Bool(o, f, "freezeRotation", false)) body.SetFreezeRotation(true);
});
}  // namespace

namespace {
Simulation* SimulationOf(const Rigidbody& body) {
  PhysicsWorld* world = PhysicsWorld::Find(body.gameObject().engine());
  return world ? &world->simulation() : nullptr;
}
}  // namespace

void Rigidbody::Changed() {
  // This only marks the body dirty, so several setters in a row cost one refiling. An unfiled body
  // needs nothing, as its fields are read when it is filed.
  if (body_ >= 0) SimulationOf(*this)->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("physics: Rigidbody on '" + name() + "' needs a positive mass; kept " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  // Negative, infinite and NaN drags become 0, unlike a bad mass, which leaves the old value.
  drag_ = drag > 0 && std::isfinite(drag) ? drag : 0;
  Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag > 0 && std::isfinite(drag) ? drag : 0;
  Changed();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Refiling takes the body out of Bullet's world and puts it back, so an unchanged flag stops
  // here.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Changed();
}

void Rigidbody::SetConstraints(int constraints) {
  constraints_ = constraints;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Unfreezing clears all three rotation bits, even one set singly through `SetConstraints`;
  // position bits survive.
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

// `velocity_` is stale while the body is filed: it is read when the body is added and written back
// when it is removed.
Vector3 Rigidbody::velocity() const { return body_ >= 0 ? SimulationOf(*this)->Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!IsFinite(velocity)) return;
  if (body_ >= 0) {
    SimulationOf(*this)->SetVelocity(*this, velocity);
  } else {
    velocity_ = velocity;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return body_ >= 0 ? SimulationOf(*this)->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  if (!IsFinite(velocity)) return;
  if (body_ >= 0) {
    SimulationOf(*this)->SetAngularVelocity(*this, velocity);
  } else {
    angularVelocity_ = velocity;
  }
}

// The simulation sets Bullet's body origin to the object's pose, so off-centre colliders do not
// shift this point.
Vector3 Rigidbody::worldCenterOfMass() const { return transform().position(); }

// A push in the frame a body stops being kinematic (a ragdoll's limbs on the killing blow) must
// reach a body the simulation already treats as dynamic: settle pending changes first.
Simulation& Rigidbody::SyncedSimulation() {
  // Until it is filed again, a body that was kinematic still has zero mass in Bullet, and a push
  // would not move it.
  PhysicsWorld::Of(gameObject().engine()).SyncSimulation();
  return *SimulationOf(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (body_ >= 0 && IsFinite(force)) SyncedSimulation().ApplyForce(*this, force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (body_ >= 0 && IsFinite(force) && IsFinite(position)) SyncedSimulation().ApplyForce(*this, force, &position, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (body_ >= 0 && IsFinite(torque)) SyncedSimulation().ApplyTorque(*this, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (body_ < 0 || !IsFinite(center) || !std::isfinite(force)) return;
  // Pieces are often blown apart in the frame they appear: file their colliders and pose first.
  Simulation& simulation = SyncedSimulation();
  const Vector3 nearest = simulation.ClosestPointOfBody(*this, center);
  const float distance = Distance(nearest, center);
  // Past the radius the fade below would turn negative and pull the body in.
  if (radius > 0 && distance > radius) return;
  // Force 100 with radius 10 at distance 4 gives 100 * (1 - 0.4) = 60.
  const float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
  const Vector3 lowered = center - kUp * upwardsModifier;
  Vector3 direction = Normalized(worldCenterOfMass() - lowered);
  // A body centred exactly on the lowered centre has no direction away from it.
  if (direction == Vector3(0)) direction = kUp;
  simulation.ApplyForce(*this, direction * strength, &nearest, mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Only records a target for the next step; a later call replaces it, and a rotation target is
  // kept separately.
  if (body_ >= 0 && IsFinite(position)) SimulationOf(*this)->MoveBody(*this, &position, nullptr);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (body_ >= 0 && IsFinite(rotation)) {
    const Quaternion unit = glm::normalize(rotation);
    SimulationOf(*this)->MoveBody(*this, nullptr, &unit);
  }
}

void Rigidbody::Sleep() {
  if (body_ >= 0) SimulationOf(*this)->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
  if (body_ >= 0) SimulationOf(*this)->SetSleeping(*this, false);
}

bool Rigidbody::IsSleeping() const { return body_ >= 0 && SimulationOf(*this)->IsSleeping(*this); }

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().engine()).AddBody(*this); }

void Rigidbody::OnDisable() {
  // Removal saves the current velocities in the members, so enabling the body again resumes its
  // motion.
  if (PhysicsWorld* world = PhysicsWorld::Find(gameObject().engine())) world->RemoveBody(*this);
}

}  // namespace engine
