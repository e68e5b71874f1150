#pragma once
// What the simulation's source files share and nobody else sees: the Bullet objects behind
// colliders and bodies, the Bullet world, and the look-ups between them. Internal to
// simulation*.cpp.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <tuple>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/simulation.h"

namespace engine {

// One Bullet collision object and what it stands for.
struct SimObject {
  enum class Kind { Static, Trigger, Controller, BodyTrigger, Body };
  Kind kind = Kind::Static;
  int layer = 0;
  bool trigger = false;
  Handle<Collider> collider;  // standalone objects
  int body = -1;              // Body objects: index in bodies_
  WorldShape shape;           // standalone objects: as last placed
  std::unique_ptr<btTriangleMesh> mesh;  // static boxes: the triangles of btShape
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;

  bool Moves() const { return kind == Kind::Controller || kind == Kind::BodyTrigger || kind == Kind::Body; }
};

struct SimBody {
  Rigidbody* rigidbody = nullptr;  // taken out of the simulation in the body's OnDisable
  SimObject self;
  std::vector<Handle<Collider>> children;  // compound child i
  std::vector<btTransform> childPoses;     // body-local
  std::vector<WorldShape> childWorldShapes;  // as each child was built (its kind and size count)
  std::vector<int> childLayers;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  int layers = 0;  // broadphase group: the body's layer and its children's
  uint64_t syncedVersion = 0;
  int depth = 0;
  bool dirty = true;        // waiting in dirtyBodies_ to be filed again
  bool shapeDirty = true;   // its colliders changed: the compound is built again too
  bool inWorld = false;
  bool rejected = false;  // its pose is not finite: kept out of Bullet until it is
  bool hasTargetPosition = false, hasTargetRotation = false;
  Vector3 targetPosition{0};
  Quaternion targetRotation{1, 0, 0, 0};

  btRigidBody& bt() const { return *static_cast<btRigidBody*>(self.object.get()); }
};

struct Simulation::ContactPair {
  ObjectId a, b;  // ordered
  Handle<Collider> colliderA, colliderB;
  bool trigger = false;
  Vector3 point{0};
  Vector3 normalOnB{0};  // from B towards A
  int order = 0;         // where the step found it

  auto Key() const { return std::make_tuple(a.index, a.generation, b.index, b.generation); }
  bool operator<(const ContactPair& o) const { return Key() < o.Key(); }
  bool SamePair(const ContactPair& o) const { return a == o.a && b == o.b; }
};

// Contact distance that counts as touching for solid pairs.
inline constexpr float kTouching = 0.01f;

inline SimObject* ObjectOf(const btCollisionObject* object) {
  return object ? static_cast<SimObject*>(object->getUserPointer()) : nullptr;
}

inline int LayerBit(int layer) { return LayerMask::Bit(layer); }

// Which pairs Bullet should even look at; see the trigger and collision rules in the header.
struct PairFilter final : btOverlapFilterCallback {
  const CollisionMatrix* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const SimObject* a = ObjectOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const SimObject* b = ObjectOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || !matrix->Collides(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->Moves() || b->Moves();
    auto dynamic = [](const SimObject* o) {
      return o->kind == SimObject::Kind::Body && !o->object->isStaticOrKinematicObject();
    };
    return dynamic(a) || dynamic(b);
  }
};

inline Collider* ColliderOfPart(const SimObject* object, int childIndex, const std::vector<std::unique_ptr<SimBody>>& bodies) {
  if (!object) return nullptr;
  if (object->kind != SimObject::Kind::Body) return object->collider.Get();
  const SimBody& body = *bodies[static_cast<size_t>(object->body)];
  if (childIndex < 0 || childIndex >= static_cast<int>(body.children.size())) return nullptr;
  return body.children[static_cast<size_t>(childIndex)].Get();
}

struct SimulationParts {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btEmptyShape emptyShape;
  PairFilter filter;
};

}  // namespace engine
