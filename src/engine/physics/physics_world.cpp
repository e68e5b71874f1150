#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/query_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation.h"

namespace engine {

namespace {
std::string Describe(const Collider& collider) {
  std::string path = collider.gameObject().name;
  for (const Transform* t = collider.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return "'" + path + "'";
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      queries_(std::make_unique<QueryScene>()),
      simulation_(std::make_unique<Simulation>(engine, matrix_)) {}

namespace {
// The physics last asked for. Queries come by the hundred each frame, and finding a system in
// the engine's list compares type names; the entry is cleared when that physics goes.
struct LastWorld {
  const Engine* engine = nullptr;
  PhysicsWorld* world = nullptr;
};
LastWorld gLastWorld;
}  // namespace

PhysicsWorld::~PhysicsWorld() {
  if (gLastWorld.world == this) gLastWorld = {};
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (gLastWorld.engine == &engine) return *gLastWorld.world;
  PhysicsWorld* world = Find(engine);
  if (!world) world = &engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
  gLastWorld = {&engine, world};
  return *world;
}

PhysicsWorld& InstallPhysics(Engine& engine) { return PhysicsWorld::Of(engine); }

// --- Registry ----------------------------------------------------------------------------------

bool PhysicsWorld::ExpectedToMove(const Collider& collider) {
  return collider.attachedRigidbody() != nullptr || collider.IsCharacterController();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.slot_ >= 0) return;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  collider.slot_ = slot;
  Entry& e = entries_[static_cast<size_t>(slot)];
  e = Entry{};
  e.collider = &collider;
  e.transform = &collider.transform();
  e.moving = ExpectedToMove(collider);
  Queue(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const int slot = collider.slot_;
  if (slot < 0) return;
  queries_->Remove(slot);
  simulation_->RemoveCollider(slot);
  entries_[static_cast<size_t>(slot)] = Entry{};
  freeSlots_.push_back(slot);
  collider.slot_ = -1;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider.slot_ >= 0) Queue(collider.slot_);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  simulation_->AddBody(body);
  QueueSubtree(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  simulation_->RemoveBody(body);
  QueueSubtree(body);
}

void PhysicsWorld::QueueSubtree(Rigidbody& body) {
  // The colliders below a body move with it (or stop doing so): file them again.
  std::vector<Collider*> colliders;
  body.gameObject().GetComponentsInChildren(colliders);
  for (Collider* c : colliders) {
    if (c->slot_ < 0) continue;
    entries_[static_cast<size_t>(c->slot_)].moving = true;
    Queue(c->slot_);
  }
}

void PhysicsWorld::Queue(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  if (e.queued) return;
  e.queued = true;
  changed_.push_back(slot);
}

// --- Keeping the query scene current -----------------------------------------------------------

void PhysicsWorld::ScanAll() {
  for (size_t slot = 0; slot < entries_.size(); ++slot) {
    Entry& e = entries_[slot];
    // Not filed yet: it is queued already, and its first filing is not a move.
    if (!e.collider || !e.filed || e.transform->WorldVersion() == e.version) continue;
    // A static collider that moves once (a door) will likely move again: file it with the
    // moving ones from now on.
    e.moving = true;
    Queue(static_cast<int>(slot));
  }
}

void PhysicsWorld::File(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  e.queued = false;
  if (!e.collider) return;  // removed after it was queued
  Collider& collider = *e.collider;
  e.filed = true;
  e.version = e.transform->WorldVersion();
  e.shape = collider.WorldShapeNow();
  if (!e.simQueued) {
    e.simQueued = true;
    simChanged_.push_back(slot);
  }
  const int layer = collider.gameObject().layer();
  const bool layerOk = layer >= 0 && layer < kLayerCount;
  if (!e.shape.IsValid() || !layerOk) {
    if (!e.rejected) {
      Log::Warning("physics: collider on " + Describe(collider) +
                   (layerOk ? " has a zero, negative or non-finite size or pose" : " is on a layer outside 0..31") +
                   "; left out of the physics until it is fixed");
    }
    e.rejected = true;
    queries_->Remove(slot);
    return;
  }
  e.rejected = false;
  const bool trigger = collider.isTrigger();
  if (queries_->IsFiledAs(slot, layer, trigger, e.moving)) {
    queries_->Update(slot, e.shape);
  } else {
    const Bounds bounds = e.shape.WorldBounds();
    queries_->Insert(slot, QueryPrimitive{e.shape, bounds, bounds, &collider, trigger}, layer, e.moving);
  }
}

void PhysicsWorld::Sync() {
  if (scanAll_) {
    scanAll_ = false;
    ScanAll();
  }
  // Filing never queues more, so the list is stable while we walk it.
  for (int slot : changed_) File(slot);
  changed_.clear();
}

void PhysicsWorld::SyncQueries() {
  // Queries come by the hundred between changes: the usual case is one look at two flags.
  if (scanAll_ || !changed_.empty()) Sync();
  if (queries_->HasPendingChanges()) queries_->Commit();
}

void PhysicsWorld::SyncSimulation() {
  Sync();
  for (int slot : simChanged_) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.simQueued = false;
    if (e.collider) simulation_->Refile(slot, *e.collider, e.shape, !e.rejected);
  }
  simChanged_.clear();
  simulation_->ApplyChanges();
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  SyncSimulation();
  simulation_->Step(fixedDeltaTime);
  // Contact callbacks ran game code, and bodies moved.
  scanAll_ = true;
}

// --- Queries -----------------------------------------------------------------------------------

bool PhysicsWorld::QueryTriggers(QueryTriggerInteraction qti) const {
  switch (qti) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      break;
  }
  return Physics::queriesHitTriggers;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction qti) {
  // A NaN or infinite direction makes its squared length NaN or infinite too.
  const float sqrLength = SqrMagnitude(direction);
  const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
  if (!(sqrLength > kEpsilon * kEpsilon) || !std::isfinite(sqrLength) || !(maxDistance >= 0) || !finiteOrigin) {
    return false;
  }
  SyncQueries();
  // Most rays come with a unit direction (a transform's forward); only the others pay the root.
  const Vector3 unit = std::abs(sqrLength - 1) < 1e-6f ? direction : direction / std::sqrt(sqrLength);
  QueryRayHit found;
  if (!queries_->Raycast(origin, unit, maxDistance, layerMask, QueryTriggers(qti), found)) return false;
  hit.point = origin + unit * found.distance;
  hit.normal = found.normal;
  hit.distance = found.distance;
  hit.collider = found.collider;
  return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction qti) {
  if (!(radius >= 0) || !IsFinite(center) || results.empty()) return 0;
  SyncQueries();
  return queries_->OverlapSphere(center, radius, layerMask, QueryTriggers(qti), results);
}

}  // namespace engine
