// Capsule sweeps and depenetration for the character controller, and the reference ray the
// query scene is checked against: asks of the Bullet world rather than steps of it.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/simulation_parts.h"

namespace engine {

// --- Controller sweeps -------------------------------------------------------------------------

namespace {
// Solid colliders on layers `layerRow` collides with, other than the sweeping object itself.
struct SolidFilter {
  const btCollisionObject* self;
  uint32_t layerRow;
  // A collision object that ObjectOf maps to nothing is refused, and so are triggers, so they
  // never stop or push the capsule.
  bool Accepts(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const SimObject* sim = ObjectOf(object);
    // The shift binds tighter than the &, so this reads the bit of `layerRow` numbered by the
    // layer: a row of binary 101 accepts layers 0 and 2 and refuses layer 1.
    return object != self && sim && !sim->trigger && (layerRow >> sim->layer & 1u) != 0;
  }
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, SolidFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  SolidFilter filter;
  // Part of the struck shape, later given to ColliderOfPart; -1 when Bullet names no part.
  int childIndex = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    // Set on each reported hit, because the base class takes each one as its new closest: the
    // index and m_hitCollisionObject must describe the same hit.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
};

// Keeps only the deepest contact of one contactTest, as the push that would undo it.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(SolidFilter f) : filter(f) {}
  SolidFilter filter;
  float deepest = 0;
  btVector3 push{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet gives overlap as a negative distance, so a distance of -0.02 is a depth of 0.02.
    // Shapes that are merely near give a depth below zero and fail the next test, since `deepest`
    // starts at 0.
    const float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from B to A; move our capsule out of the other shape.
    const float side = a->getCollisionObject() == filter.self ? 1.0f : -1.0f;
    // With the capsule as A, a normal of (0, 1, 0) and a depth of 0.02 push it by (0, 0.02, 0);
    // with the capsule as B the same normal points into it, so the push is turned round.
    push = cp.m_normalWorldOnB * (side * depth);
    return 0;
  }
};
}  // namespace

// Moves a temporary capsule along `motion` without turning it and reports the first solid hit. Use
// `hit` only when this returns true: its fields may already be filled when no collider is found
// for the struck object.
bool Simulation::SweepCapsule(const CharacterController& controller, const WorldShape& capsule, const Vector3& motion,
                              SweepHit& hit) const {
  const SimObject* self = ObjectOfSlot(controller.slot_);
  const float length = Magnitude(motion);
  if (!self || length < 1e-6f) return false;
  // Bullet's capsule height is the distance between the two sphere centres, without the caps: a
  // radius of 0.5 and a half segment of 0.5 give a height of 1 and a capsule 2 tall.
  const btCapsuleShape shape(capsule.radius, 2.0f * capsule.halfSegment);
  const btTransform from = PoseOf(capsule);
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(motion));
  SweepCallback callback(from.getOrigin(), to.getOrigin(),
                         SolidFilter{self->object.get(), matrix_.RowOf(controller.gameObject().layer())});
  parts_->world.convexSweepTest(&shape, from, to, callback);
  if (!callback.hasHit()) return false;
  hit.collider = ColliderOfPart(ObjectOf(callback.m_hitCollisionObject), callback.childIndex, bodies_);
  // The fraction is a share of the whole motion: 0.25 of a motion 2 long is a distance of 0.5.
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = Normalized(FromBt(callback.m_hitNormalWorld));
  if (glm::dot(hit.normal, motion) > 0) hit.normal = -hit.normal;  // meshes report either side
  return hit.collider != nullptr;
}

// Returns the push that frees the capsule and leaves applying it to the caller. The controller's
// own collision object is moved about in the world as a probe meanwhile.
Vector3 Simulation::Depenetrate(const CharacterController& controller, const WorldShape& capsule) const {
  SimObject* self = ObjectOfSlot(controller.slot_);
  if (!self) return Vector3(0);
  Vector3 total(0);
  WorldShape at = capsule;
  // Leaving one shape can push the capsule into another, so each pass tests again from the new
  // place. After four passes some overlap may remain.
  for (int attempt = 0; attempt < 4; ++attempt) {
    self->object->setWorldTransform(PoseOf(at));
    // A fresh callback for each pass, so the depth of the last pass does not hide shallower
    // contacts in this one.
    PenetrationCallback callback(SolidFilter{self->object.get(), matrix_.RowOf(controller.gameObject().layer())});
    parts_->world.contactTest(self->object.get(), callback);
    if (callback.deepest <= 1e-4f) break;
    at.center += FromBt(callback.push);
    total += FromBt(callback.push);
  }
  // The object ends at the pose passed in, without the push, on both ways out of the loop.
  self->object->setWorldTransform(PoseOf(capsule));
  return total;
}

// --- Reference queries -------------------------------------------------------------------------

namespace {
struct ReferenceRay final : btCollisionWorld::ClosestRayResultCallback {
  ReferenceRay(const btVector3& from, const btVector3& to, int mask, bool triggers,
               const std::vector<std::unique_ptr<SimBody>>& b)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers), bodies(b) {
    // All group bits are set, so an object's own filter mask cannot refuse the ray unless it is
    // zero; `mask` alone chooses the layers.
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = mask;
    // Bullet's default convex ray test stops within about a centimetre; this one is exact enough
    // to serve as a reference.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool hitTriggers;
  const std::vector<std::unique_ptr<SimBody>>& bodies;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const SimObject* sim = ObjectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return ClosestRayResultCallback::needsCollision(proxy) && sim && (hitTriggers || !sim->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOfPart(ObjectOf(result.m_collisionObject), child, bodies);
    // The broadphase filter judges the whole object, this the layer of the struck collider itself.
    // Returning the unchanged fraction discards the hit and keeps the ray's reach, so something
    // behind it can still be found.
    if (!c || !LayerMask::Contains(m_collisionFilterMask, c->gameObject().layer())) return m_closestHitFraction;
    // Set only beside the base class's own record of the hit, so collider, fraction and normal
    // belong together.
    collider = c;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }
};
}  // namespace

bool Simulation::ReferenceRaycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                  bool hitTriggers, QueryRayHit& hit) const {
  // Keeps the end point finite when the caller asks for an infinite distance. `direction` must
  // have length 1 for the reported distance to be a true one, as it is the hit fraction times this
  // length.
  const float length = std::min(maxDistance, 1.0e6f);
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
  ReferenceRay ray(from, to, layerMask, hitTriggers, bodies_);
  parts_->world.rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.collider) return false;
  hit.collider = ray.collider;
  hit.distance = ray.m_closestHitFraction * length;
  hit.normal = FromBt(ray.m_hitNormalWorld);
  return true;
}

}  // namespace engine
