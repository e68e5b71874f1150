#include "engine/physics/simulation.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation_parts.h"

namespace engine {

namespace {

btCollisionShape* MakeShape(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      auto* box = new btBoxShape(ToBt(s.halfExtents));
      const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(box->getMargin(), 0.5f * smallest));
      return box;
    }
    case ShapeKind::Sphere:
      return new btSphereShape(s.radius);
    case ShapeKind::Capsule:
      return new btCapsuleShape(s.radius, 2.0f * s.halfSegment);
  }
  return nullptr;
}

// Static boxes are given to Bullet as triangle meshes: its ray and sweep tests against meshes are
// exact, where against its box primitive they stop up to centimetres short, and a level's
// static geometry is what the simulation's meshes are made for.
std::unique_ptr<btTriangleMesh> MakeBoxMesh(const Vector3& h) {
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  auto corner = [&](int i) { return btVector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z); };
  // Two triangles per face, wound outwards: corner bits are x = 1, y = 2, z = 4.
  static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    mesh->addTriangle(corner(f[0]), corner(f[1]), corner(f[2]));
    mesh->addTriangle(corner(f[0]), corner(f[2]), corner(f[3]));
  }
  return mesh;
}

// World sizes come from scales composed with rotations, so a turning object's size wobbles in
// the last bits; only a real change of size rebuilds a shape.
bool SameSize(const WorldShape& a, const WorldShape& b) {
  const float tolerance = 1e-5f;
  const auto near = [tolerance](float x, float y) { return std::abs(x - y) <= tolerance * std::max(1.0f, std::abs(x)); };
  const auto nearVector = [&near](const Vector3& x, const Vector3& y) {
    return near(x.x, y.x) && near(x.y, y.y) && near(x.z, y.z);
  };
  return a.kind == b.kind && nearVector(a.halfExtents, b.halfExtents) && near(a.radius, b.radius) &&
         near(a.halfSegment, b.halfSegment);
}

// Body-local poses are worked out from world poses, so far from the origin they wobble by a few
// units in the last place of the world coordinates: the tolerance grows with `reach`, the
// distance of the body from the origin.
bool SamePose(const btTransform& a, const btTransform& b, float reach) {
  const float tolerance = 1e-5f;
  const float along = tolerance * std::max(1.0f, reach);
  if ((a.getOrigin() - b.getOrigin()).length2() > along * along) return false;
  for (int r = 0; r < 3; ++r) {
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > tolerance * tolerance) return false;
  }
  return true;
}

// Whether `collider` is a part of the body's compound as it stands now: same place within the
// body, same size, same layer.
bool BuiltAsPart(const SimBody& body, Collider& collider, const WorldShape& shape) {
  const auto it = std::find(body.children.begin(), body.children.end(), Handle<Collider>(collider));
  if (it == body.children.end()) return false;
  const auto i = static_cast<size_t>(it - body.children.begin());
  const btTransform bodyPose = PoseOfBody(*body.rigidbody);
  return SamePose(bodyPose.inverse() * PoseOf(shape), body.childPoses[i], bodyPose.getOrigin().length()) &&
         SameSize(shape, body.childWorldShapes[i]) && body.childLayers[i] == collider.gameObject().layer();
}

float DampingFor(float drag, float dt) {
  // Bullet keeps (1 - damping)^dt of the velocity per step; we want 1 / (1 + drag·dt).
  if (drag <= 0 || dt <= 0) return 0;
  return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace


Simulation::Simulation(Engine& engine, const CollisionMatrix& matrix)
    : engine_(engine), matrix_(matrix), parts_(std::make_unique<SimulationParts>()) {
  parts_->filter.matrix = &matrix_;
  parts_->world.getPairCache()->setOverlapFilterCallback(&parts_->filter);
  // We update the boxes of what moved ourselves; the rest of a level never moves.
  parts_->world.setForceUpdateAllAabbs(false);
  // A moved box looks for its new neighbours once per step, all of them together in one walk
  // of the two trees, rather than each on its own as it moves (dozens of characters move every
  // step).
  parts_->broadphase.m_deferedcollide = true;
  // Room for the touching pairs of a busy match, so that the lists do not grow mid-match the
  // first time a crowd piles up.
  constexpr size_t kTouchingPairs = 256;
  for (auto* pairs : {&touching_, &contactsScratch_, &enteredScratch_, &exitedScratch_}) pairs->reserve(kTouchingPairs);
}

Simulation::~Simulation() {
  for (auto& body : bodies_) {
    if (body && body->inWorld) parts_->world.removeRigidBody(&body->bt());
  }
  for (auto& object : standalone_) {
    if (object) parts_->world.removeCollisionObject(object->object.get());
  }
}

btCollisionWorld& Simulation::collisionWorld() const { return parts_->world; }

int Simulation::bodyCount() const { return static_cast<int>(bodies_.size() - freeBodies_.size()); }

int Simulation::collisionObjectCount() const { return parts_->world.getNumCollisionObjects(); }

SimObject* Simulation::ObjectOfSlot(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < standalone_.size() ? standalone_[static_cast<size_t>(slot)].get()
                                                                      : nullptr;
}

// --- Colliders ---------------------------------------------------------------------------------

int Simulation::OwnerBody(const Collider& collider) const {
  if (collider.isTrigger() || collider.IsCharacterController()) return -1;
  const Rigidbody* body = collider.attachedRigidbody();
  return body ? body->body_ : -1;
}

void Simulation::DetachStandalone(int slot) {
  if (static_cast<size_t>(slot) >= standalone_.size() || !standalone_[static_cast<size_t>(slot)]) return;
  parts_->world.removeCollisionObject(standalone_[static_cast<size_t>(slot)]->object.get());
  standalone_[static_cast<size_t>(slot)].reset();
}

void Simulation::PlaceStandalone(SimObject& object, const WorldShape& shape) {
  object.shape = shape;
  object.object->setWorldTransform(PoseOf(shape));
  object.object->setInterpolationWorldTransform(object.object->getWorldTransform());
  parts_->world.updateSingleAabb(object.object.get());
}

// A part that changed only its layer keeps its place in the compound: the body's broadphase
// group changes where it stands, so a door leaf swinging open (and so changing layer) builds
// nothing again.
bool Simulation::RelayerPart(SimBody& body, Collider& collider, const WorldShape& shape) {
  const auto it = std::find(body.children.begin(), body.children.end(), Handle<Collider>(collider));
  if (it == body.children.end()) return false;
  const auto i = static_cast<size_t>(it - body.children.begin());
  const btTransform bodyPose = PoseOfBody(*body.rigidbody);
  if (!SamePose(bodyPose.inverse() * PoseOf(shape), body.childPoses[i], bodyPose.getOrigin().length()) ||
      !SameSize(shape, body.childWorldShapes[i])) {
    return false;
  }
  body.childLayers[i] = collider.gameObject().layer();
  body.layers = LayerBit(body.rigidbody->gameObject().layer());
  for (int layer : body.childLayers) body.layers |= LayerBit(layer);
  if (btBroadphaseProxy* proxy = body.bt().getBroadphaseHandle()) {
    proxy->m_collisionFilterGroup = body.layers;
    parts_->world.getPairCache()->cleanProxyFromPairs(proxy, parts_->world.getDispatcher());
  }
  return true;
}

void Simulation::Refile(int slot, Collider& collider, const WorldShape& shape, bool valid) {
  const auto index = static_cast<size_t>(slot);
  if (index >= standalone_.size()) {
    standalone_.resize(index + 1);
    ownerOfSlot_.resize(index + 1, -1);
  }
  const int previousOwner = ownerOfSlot_[index];
  const int owner = valid ? OwnerBody(collider) : -1;
  ownerOfSlot_[index] = owner;
  if (previousOwner >= 0 && previousOwner != owner) MarkBodyDirty(previousOwner, true);
  if (!valid || owner >= 0) {
    DetachStandalone(slot);
    // A solid part of a body moves with it: the compound changes only when the part moved within
    // the body, changed size or layer.
    if (owner >= 0) {
      SimBody& body = *bodies_[static_cast<size_t>(owner)];
      if (!BuiltAsPart(body, collider, shape) && !RelayerPart(body, collider, shape)) MarkBodyDirty(owner, true);
    }
    return;
  }

  using Kind = SimObject::Kind;
  const bool onBody = collider.attachedRigidbody() && collider.attachedRigidbody()->body_ >= 0;
  Kind kind = collider.isTrigger() ? (onBody ? Kind::BodyTrigger : Kind::Trigger) : Kind::Static;
  if (collider.IsCharacterController()) kind = Kind::Controller;
  const int layer = collider.gameObject().layer();
  SimObject* existing = standalone_[index].get();
  if (existing && existing->kind == kind && existing->layer == layer && SameSize(existing->shape, shape)) {
    PlaceStandalone(*existing, shape);
    return;
  }
  DetachStandalone(slot);
  auto object = std::make_unique<SimObject>();
  object->kind = kind;
  object->layer = layer;
  object->trigger = collider.isTrigger();
  object->collider = Handle<Collider>(collider);
  if (kind == Kind::Static && shape.kind == ShapeKind::Box) {
    object->mesh = MakeBoxMesh(shape.halfExtents);
    object->btShape = std::make_unique<btBvhTriangleMeshShape>(object->mesh.get(), true);
  } else {
    object->btShape.reset(MakeShape(shape));
  }
  object->object = std::make_unique<btCollisionObject>();
  object->object->setCollisionShape(object->btShape.get());
  object->object->setUserPointer(object.get());
  int flags = object->Moves() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (object->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->object->setCollisionFlags(flags);
  if (object->Moves()) object->object->setActivationState(DISABLE_DEACTIVATION);
  object->object->setWorldTransform(PoseOf(shape));
  parts_->world.addCollisionObject(object->object.get(), LayerBit(layer), -1);
  PlaceStandalone(*object, shape);
  standalone_[index] = std::move(object);
}

void Simulation::RemoveCollider(int slot) {
  DetachStandalone(slot);
  if (static_cast<size_t>(slot) < ownerOfSlot_.size()) {
    const int owner = ownerOfSlot_[static_cast<size_t>(slot)];
    if (owner >= 0) MarkBodyDirty(owner, true);
    ownerOfSlot_[static_cast<size_t>(slot)] = -1;
  }
}

// --- Bodies ------------------------------------------------------------------------------------

void Simulation::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.body_ >= 0) return;
  int index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  auto body = std::make_unique<SimBody>();
  body->rigidbody = &rigidbody;
  body->self.kind = SimObject::Kind::Body;
  body->self.body = index;
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &parts_->emptyShape);
  body->self.object = std::make_unique<btRigidBody>(info);
  body->self.object->setUserPointer(&body->self);
  body->bt().setLinearVelocity(ToBt(rigidbody.velocity_));
  body->bt().setAngularVelocity(ToBt(rigidbody.angularVelocity_));
  bodies_[static_cast<size_t>(index)] = std::move(body);
  rigidbody.body_ = index;
  MarkBodyDirty(index, true);
}

void Simulation::RemoveBody(Rigidbody& rigidbody) {
  const int index = rigidbody.body_;
  if (index < 0) return;
  SimBody& body = *bodies_[static_cast<size_t>(index)];
  rigidbody.velocity_ = FromBt(body.bt().getLinearVelocity());
  rigidbody.angularVelocity_ = FromBt(body.bt().getAngularVelocity());
  if (body.inWorld) parts_->world.removeRigidBody(&body.bt());
  for (int& owner : ownerOfSlot_) {
    if (owner == index) owner = -1;  // the registry files these colliders again as static
  }
  std::erase(dirtyBodies_, index);
  bodies_[static_cast<size_t>(index)].reset();
  freeBodies_.push_back(index);
  rigidbody.body_ = -1;
}

void Simulation::BodyChanged(Rigidbody& rigidbody) {
  if (rigidbody.body_ >= 0) MarkBodyDirty(rigidbody.body_, false);
}

void Simulation::MarkBodyDirty(int index, bool shapeChanged) {
  SimBody& body = *bodies_[static_cast<size_t>(index)];
  body.shapeDirty = body.shapeDirty || shapeChanged;
  if (body.dirty && std::find(dirtyBodies_.begin(), dirtyBodies_.end(), index) != dirtyBodies_.end()) return;
  body.dirty = true;
  dirtyBodies_.push_back(index);
}

void Simulation::ApplyChanges() { RebuildDirtyBodies(); }

bool Simulation::KeepOutIfLost(SimBody& body) {
  const Transform& t = body.rigidbody->transform();
  const bool lost = !IsFinite(t.position()) || !IsFinite(t.rotation());
  if (lost && !body.rejected) {
    Log::Warning("physics: Rigidbody on '" + body.rigidbody->name() +
                 "' has a non-finite position or rotation; left out of the simulation until it is placed again");
  }
  body.rejected = lost;
  body.syncedVersion = t.WorldVersion();
  return lost;
}

void Simulation::RebuildDirtyBodies() {
  for (int index : dirtyBodies_) {
    SimBody& body = *bodies_[static_cast<size_t>(index)];
    body.dirty = false;
    if (body.inWorld) parts_->world.removeRigidBody(&body.bt());
    body.inWorld = false;
    if (KeepOutIfLost(body)) continue;
    if (body.shapeDirty) BuildCompound(body, index);
    body.shapeDirty = false;
    FileBody(body);
  }
  dirtyBodies_.clear();
}

// The compound of the solid colliders the body owns, built again in the shapes and lists it had:
// a child shape of the same kind and size as before is kept.
void Simulation::BuildCompound(SimBody& body, int index) {
  Rigidbody& rb = *body.rigidbody;
  std::vector<Collider*>& colliders = collidersScratch_;
  colliders.clear();
  rb.gameObject().GetComponentsInChildren(colliders);
  if (!body.self.btShape) body.self.btShape = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
  auto& compound = static_cast<btCompoundShape&>(*body.self.btShape);
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const btTransform bodyPose = PoseOfBody(rb);
  size_t count = 0;
  body.layers = LayerBit(rb.gameObject().layer());
  for (Collider* c : colliders) {
    if (c->slot_ < 0 || ownerOfSlot_[static_cast<size_t>(c->slot_)] != index) continue;
    const WorldShape shape = c->WorldShapeNow();
    if (count == body.children.size()) {
      body.children.emplace_back();
      body.childPoses.emplace_back();
      body.childWorldShapes.emplace_back();
      body.childLayers.emplace_back();
      body.childShapes.emplace_back();
    }
    if (!body.childShapes[count] || !SameSize(shape, body.childWorldShapes[count])) body.childShapes[count].reset(MakeShape(shape));
    body.children[count] = Handle<Collider>(c);
    body.childPoses[count] = bodyPose.inverse() * PoseOf(shape);
    body.childWorldShapes[count] = shape;
    body.childLayers[count] = c->gameObject().layer();
    compound.addChildShape(body.childPoses[count], body.childShapes[count].get());
    body.layers |= LayerBit(c->gameObject().layer());
    ++count;
  }
  body.children.resize(count);
  body.childPoses.resize(count);
  body.childWorldShapes.resize(count);
  body.childLayers.resize(count);
  body.childShapes.resize(count);
}

// The body's settings, and the body into the world.
void Simulation::FileBody(SimBody& body) {
  Rigidbody& rb = *body.rigidbody;
  btRigidBody& bt = body.bt();
  const bool hasShape = !body.children.empty();
  bt.setCollisionShape(hasShape ? body.self.btShape.get() : &parts_->emptyShape);
  body.self.layer = rb.gameObject().layer();
  body.syncedVersion = rb.transform().WorldVersion();
  body.depth = DepthOf(rb.transform());
  // A kinematic body with no solid collider touches nothing and nothing touches it, so it stays
  // out of Bullet's world: a ragdoll's limbs are such bodies while the ragdoll is off, and
  // filing them again at every step was most of the step.
  if (rb.isKinematic() && !hasShape) return;
  const btTransform bodyPose = PoseOfBody(rb);
  const float dt = engine_.time().fixedDeltaTime;
  if (rb.isKinematic()) {
    bt.setMassProps(0, btVector3(0, 0, 0));
    bt.setCollisionFlags(bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bt.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // A body with no solid collider still falls; give it the inertia of a unit ball.
    btVector3 inertia = btVector3(0.4f, 0.4f, 0.4f) * rb.mass();
    if (hasShape) bt.getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
    bt.setMassProps(rb.mass(), inertia);
    bt.setCollisionFlags(bt.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    if (bt.getActivationState() == DISABLE_DEACTIVATION) bt.forceActivationState(ACTIVE_TAG);
  }
  bt.updateInertiaTensor();
  bt.setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));
  const int c = rb.constraints();
  using namespace RigidbodyConstraints;
  bt.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
  bt.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
  bt.setFlags(rb.useGravity() ? bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  bt.setWorldTransform(bodyPose);
  bt.setInterpolationWorldTransform(bodyPose);
  parts_->world.addRigidBody(&bt, body.layers, -1);
  bt.setGravity(rb.useGravity() ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
  body.inWorld = true;
}

// --- Stepping ----------------------------------------------------------------------------------

void Simulation::Step(float dt) {
  RebuildDirtyBodies();
  if (Physics::gravity != appliedGravity_) {
    parts_->world.setGravity(ToBt(Physics::gravity));
    appliedGravity_ = Physics::gravity;
  }
  PushBodiesIn(dt);
  parts_->world.stepSimulation(dt, 0, dt);
  PullBodiesOut();
  ReportContacts();
}

void Simulation::PushBodiesIn(float /*dt*/) {
  for (size_t index = 0; index < bodies_.size(); ++index) {
    SimBody* body = bodies_[index].get();
    if (!body) continue;
    Rigidbody& rb = *body->rigidbody;
    btRigidBody& bt = body->bt();
    const bool sent = body->hasTargetPosition || body->hasTargetRotation;
    if (!body->inWorld && !body->rejected) {
      // Out of Bullet's world (kinematic, with nothing to collide with): nothing of it to push,
      // but a pose sent to it still reaches its object.
      if (sent) PlaceOutsideWorld(*body);
      continue;
    }
    const bool movedByGame = rb.transform().WorldVersion() != body->syncedVersion;
    if (movedByGame && (body->rejected || !IsFinite(rb.transform().position()) || !IsFinite(rb.transform().rotation()))) {
      // Placed somewhere no library can follow, or back from there: filed again next step.
      MarkBodyDirty(static_cast<int>(index), true);
      KeepOutIfLost(*body);
      if (body->inWorld) {
        parts_->world.removeRigidBody(&bt);
        body->inWorld = false;
      }
      continue;
    }
    if (!movedByGame && !sent) continue;
    btTransform pose = movedByGame ? PoseOfBody(rb) : bt.getWorldTransform();
    if (body->hasTargetPosition) pose.setOrigin(ToBt(body->targetPosition));
    if (body->hasTargetRotation) pose.setRotation(ToBt(body->targetRotation));
    body->hasTargetPosition = body->hasTargetRotation = false;
    // Kinematic bodies keep their interpolation pose, from which Bullet derives the velocity
    // they push others with, and their object goes where they are sent; dynamic bodies are
    // placed outright and their object follows after the step.
    bt.setWorldTransform(pose);
    if (rb.isKinematic()) {
      rb.transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      body->syncedVersion = rb.transform().WorldVersion();
    } else {
      bt.setInterpolationWorldTransform(pose);
      bt.activate(true);
    }
    parts_->world.updateSingleAabb(&bt);
  }
}

void Simulation::PlaceOutsideWorld(SimBody& body) {
  Transform& t = body.rigidbody->transform();
  const Vector3 position = body.hasTargetPosition ? body.targetPosition : t.position();
  const Quaternion rotation = body.hasTargetRotation ? body.targetRotation : t.rotation();
  body.hasTargetPosition = body.hasTargetRotation = false;
  t.SetPositionAndRotation(position, rotation);
  body.syncedVersion = t.WorldVersion();
}

void Simulation::PullBodiesOut() {
  std::vector<SimBody*>& moving = movingScratch_;
  moving.clear();
  for (auto& body : bodies_) {
    if (body && body->inWorld && !body->rigidbody->isKinematic() && body->bt().isActive()) moving.push_back(body.get());
  }
  // Parents first: writing a parent moves its children's world poses. Ties keep the bodies'
  // order (as a stable sort would, without its buffer).
  std::sort(moving.begin(), moving.end(), [](const SimBody* a, const SimBody* b) {
    return std::make_tuple(a->depth, a) < std::make_tuple(b->depth, b);
  });
  for (SimBody* body : moving) {
    const btTransform& pose = body->bt().getWorldTransform();
    body->rigidbody->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  for (SimBody* body : moving) body->syncedVersion = body->rigidbody->transform().WorldVersion();
}

// --- Body state --------------------------------------------------------------------------------

btRigidBody* Simulation::BtBody(const Rigidbody& rb) const { return &bodies_[static_cast<size_t>(rb.body_)]->bt(); }

Vector3 Simulation::Velocity(const Rigidbody& rb) const { return FromBt(BtBody(rb)->getLinearVelocity()); }

void Simulation::SetVelocity(Rigidbody& rb, const Vector3& velocity) {
  btRigidBody* bt = BtBody(rb);
  bt->setLinearVelocity(ToBt(velocity));
  if (velocity != Vector3(0)) bt->activate(true);
}

Vector3 Simulation::AngularVelocity(const Rigidbody& rb) const {
  return FromBt(BtBody(rb)->getAngularVelocity());
}

void Simulation::SetAngularVelocity(Rigidbody& rb, const Vector3& velocity) {
  btRigidBody* bt = BtBody(rb);
  bt->setAngularVelocity(ToBt(velocity));
  if (velocity != Vector3(0)) bt->activate(true);
}

void Simulation::ApplyForce(Rigidbody& rb, const Vector3& force, const Vector3* atPosition, ForceMode mode) {
  if (rb.isKinematic()) return;
  btRigidBody* bt = BtBody(rb);
  const btVector3 relative = atPosition ? ToBt(*atPosition) - bt->getCenterOfMassPosition() : btVector3(0, 0, 0);
  const float mass = rb.mass();
  switch (mode) {
    case ForceMode::Force:
      bt->applyForce(ToBt(force), relative);
      break;
    case ForceMode::Acceleration:
      bt->applyForce(ToBt(force * mass), relative);
      break;
    case ForceMode::Impulse:
      bt->applyImpulse(ToBt(force), relative);
      break;
    case ForceMode::VelocityChange:
      bt->applyImpulse(ToBt(force * mass), relative);
      break;
  }
  bt->activate(true);
}

void Simulation::ApplyTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode) {
  if (rb.isKinematic()) return;
  btRigidBody* bt = BtBody(rb);
  switch (mode) {
    case ForceMode::Force:
      bt->applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      bt->applyTorque(bt->getInvInertiaTensorWorld().inverse() * ToBt(torque));
      break;
    case ForceMode::Impulse:
      bt->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      bt->setAngularVelocity(bt->getAngularVelocity() + ToBt(torque) * bt->getAngularFactor());
      break;
  }
  bt->activate(true);
}

void Simulation::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
  SimBody& body = *bodies_[static_cast<size_t>(rb.body_)];
  if (position) {
    body.hasTargetPosition = true;
    body.targetPosition = *position;
  }
  if (rotation) {
    body.hasTargetRotation = true;
    body.targetRotation = *rotation;
  }
}

void Simulation::SetSleeping(Rigidbody& rb, bool sleeping) {
  btRigidBody* bt = BtBody(rb);
  if (!sleeping) {
    bt->activate(true);
  } else if (!rb.isKinematic()) {
    bt->setLinearVelocity(btVector3(0, 0, 0));
    bt->setAngularVelocity(btVector3(0, 0, 0));
    bt->forceActivationState(ISLAND_SLEEPING);
  }
}

bool Simulation::IsSleeping(const Rigidbody& rb) const {
  return BtBody(rb)->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Simulation::ClosestPointOfBody(const Rigidbody& rb, const Vector3& p) const {
  const SimBody& body = *bodies_[static_cast<size_t>(rb.body_)];
  Vector3 best = rb.transform().position();
  float bestDistance = SqrMagnitude(best - p);
  for (const Handle<Collider>& h : body.children) {
    const Collider* c = h.Get();
    if (!c) continue;
    const Vector3 q = c->ClosestPoint(p);
    if (SqrMagnitude(q - p) < bestDistance) {
      best = q;
      bestDistance = SqrMagnitude(q - p);
    }
  }
  return best;
}

}  // namespace engine
