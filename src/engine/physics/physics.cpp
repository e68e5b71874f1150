/*
 * Passes the static physics calls on to the PhysicsWorld of the current engine, which checks the
 * arguments and brings the query scene up to date before it searches. The hit and collision
 * records hold just a collider pointer and find its object and body on request.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Of remembers the last engine asked for, so repeated calls skip the search through the engine's
// systems.
PhysicsWorld& CurrentWorld() { return PhysicsWorld::Of(Engine::Current()); }
}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
// Null has two meanings here: no collider was hit, or the collider is static.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* ControllerColliderHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction qti) {
  // A miss leaves `hit` as it was, so a reused one still shows the earlier collider; read it only
  // after true.
  return CurrentWorld().Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
  RaycastHit ignored;
  return CurrentWorld().Raycast(origin, direction, ignored, maxDistance, layerMask, qti);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction qti) {
  // The world normalises the direction, so the length serves as the range: (0,0,0) to (0,0,5)
  // casts along (0,0,1) for 5 units. Equal end points give a zero direction, which counts as a
  // miss.
  const Vector3 along = end - start;
  return CurrentWorld().Raycast(start, along, hit, Magnitude(along), layerMask, qti);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction qti) {
  return CurrentWorld().OverlapSphere(center, radius, results, layerMask, qti);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction qti) {
  // One slot is enough to learn whether anything touches; an empty buffer would return 0 at once.
  Collider* one[1];
  return CurrentWorld().OverlapSphere(center, radius, one, layerMask, qti) > 0;
}

// Just raises a flag. The scan runs at the next query or simulation sync, so several calls in a
// row cost one scan.
void Physics::SyncTransforms() { CurrentWorld().SyncTransformsSoon(); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  CurrentWorld().collisionMatrix().SetIgnore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return !CurrentWorld().collisionMatrix().Collides(layer1, layer2);
}

}  // namespace engine
