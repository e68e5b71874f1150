#include "engine/physics/rigidbody.h"

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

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
  if (ctx.Bool(o, f, "freezeRotation", false)) body.SetFreezeRotation(true);
});
}  // namespace

void Rigidbody::SetMass(float mass) { mass_ = mass > 0 ? mass : mass_; }
void Rigidbody::SetDrag(float drag) { drag_ = drag >= 0 ? drag : 0; }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = drag >= 0 ? drag : 0; }
void Rigidbody::SetUseGravity(bool use) { useGravity_ = use; }
void Rigidbody::SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
void Rigidbody::SetConstraints(int constraints) { constraints_ = constraints; }

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

Vector3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(const Vector3& velocity) { velocity_ = velocity; }
Vector3 Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::SetAngularVelocity(const Vector3& velocity) { angularVelocity_ = velocity; }
Vector3 Rigidbody::worldCenterOfMass() const { return transform().position(); }

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().engine()); }
void Rigidbody::OnDisable() {}

}  // namespace engine
