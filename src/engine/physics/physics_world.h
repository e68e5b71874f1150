#pragma once
// The physics of one engine: the registry of every enabled collider, which feeds the Embree
// query scene (Raycast, OverlapSphere) and the Bullet simulation (bodies, controllers, triggers).
//
// Keeping the query scene current. A query must see every collider where it stands now. Moves
// the physics makes itself (simulated bodies, controller moves) and every collider change the
// components report (added, removed, enabled, resized) are filed at once. Moves made by game code
// through the transform are noticed from the transform's WorldVersion:
//  - colliders that are expected to move (on a Rigidbody, character controllers, and any static
//    collider once it has been seen moving) are on a watch list checked before every query;
//  - all other colliders are checked before the first query after each engine phase (frame
//    start, fixed step, update, late update, frame end). So a static collider that moves for the
//    first time (a door starting to swing) is seen by queries from the next phase on, and at once
//    after that.
// Commits are lazy: nothing is rebuilt until a query needs it.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;
class QueryScene;
class Simulation;

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The physics of `engine`, installed on first use.
  static PhysicsWorld& Of(Engine& engine);
  static PhysicsWorld* Find(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggerInteraction qti);
  int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                    QueryTriggerInteraction qti);
  // Brings the query scene's data and the simulation's colliders up to date with the
  // components; physics steps and controller moves call it first.
  void Sync();
  // Sync, then rebuilds the query scene where it changed; every query calls it first.
  void SyncQueries();

  CollisionMatrix& collisionMatrix() { return matrix_; }
  QueryScene& queryScene() { return *queries_; }
  Simulation& simulation() { return *simulation_; }
  int colliderCount() const { return static_cast<int>(entries_.size() - freeSlots_.size()); }

  // Reported by the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  void BeginFrame() override { scanAll_ = true; }
  void FixedStep(float fixedDeltaTime) override;
  void Update(float) override { scanAll_ = true; }
  void LateUpdate(float) override { scanAll_ = true; }
  void EndFrame() override { scanAll_ = true; }

 private:
  struct Entry {
    Collider* collider = nullptr;  // null for a free slot; cleared before the collider goes
    Transform* transform = nullptr;
    uint64_t version = 0;  // the transform's WorldVersion when last filed
    int layer = 0;
    bool trigger = false;
    bool watched = false;
    bool queued = false;    // waiting in changed_
    bool rejected = false;  // degenerate: kept out of both libraries
  };
  struct Watched {
    Transform* transform;
    int slot;
  };

  void Queue(int slot);
  void ScanAll();
  void ScanWatched();
  void StartWatching(int slot);
  void StopWatching(int slot);
  void File(int slot);
  void QueueSubtree(Rigidbody& body);
  static bool ExpectedToMove(const Collider& collider);
  bool QueryTriggers(QueryTriggerInteraction qti) const;

  Engine& engine_;
  std::vector<Entry> entries_;
  std::vector<int> freeSlots_;
  std::vector<Watched> watched_;
  std::vector<int> changed_;
  bool scanAll_ = true;
  CollisionMatrix matrix_;
  std::unique_ptr<QueryScene> queries_;
  std::unique_ptr<Simulation> simulation_;
};

// Puts the physics into `engine` (once; later calls do nothing).
PhysicsWorld& InstallPhysics(Engine& engine);

}  // namespace engine
