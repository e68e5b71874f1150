#pragma once
// The physics of one engine: the registry of every enabled collider, which feeds the Embree
// query scene (Raycast, OverlapSphere) and the Bullet simulation (bodies, controllers, triggers).
//
// Keeping the query scene current. As in common engines, transforms are synchronised with the
// physics at set points rather than on every query:
//  - every change the components report (added, removed, enabled, disabled, resized, a trigger
//    flag) and every move the physics makes itself (CharacterController.Move, simulated bodies)
//    is filed at once and seen by the very next query;
//  - moves made by game code through a transform (navigation agents, tweens, teleports, layer
//    changes) are picked up from the transforms' WorldVersion at the first query after each
//    engine phase: the frame start, each fixed step, after Update, after LateUpdate and at the
//    frame end. Code that moves a collider's transform and queries within the same phase calls
//    Physics::SyncTransforms() in between.
// A static collider seen moving is filed with the moving ones from then on, so a swinging door
// never makes the level rebuild twice. Commits are lazy: nothing is rebuilt until a query needs it.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_geometry.h"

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
  // Brings the query scene up to date with the components; every query calls it first.
  void SyncQueries();
  // Brings the simulation's colliders up to date; physics steps and controller moves call it.
  void SyncSimulation();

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

  // Makes the next query pick up every transform change (Physics::SyncTransforms).
  void SyncTransformsSoon() { scanAll_ = true; }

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
    bool moving = false;     // filed with the moving colliders
    bool filed = false;      // filed at least once
    bool queued = false;     // waiting in changed_
    bool simQueued = false;  // waiting in simChanged_
    bool rejected = false;   // degenerate: kept out of both libraries
    WorldShape shape;        // as last filed
  };

  void Queue(int slot);
  void ScanAll();
  void Sync();
  void File(int slot);
  void QueueSubtree(Rigidbody& body);
  static bool ExpectedToMove(const Collider& collider);
  bool QueryTriggers(QueryTriggerInteraction qti) const;

  Engine& engine_;
  std::vector<Entry> entries_;
  std::vector<int> freeSlots_;
  std::vector<int> changed_;     // to file again before the next query or step
  std::vector<int> simChanged_;  // filed, not yet handed to the simulation
  bool scanAll_ = true;
  CollisionMatrix matrix_;
  std::unique_ptr<QueryScene> queries_;
  std::unique_ptr<Simulation> simulation_;
};

// Puts the physics into `engine` (once; later calls do nothing).
PhysicsWorld& InstallPhysics(Engine& engine);

}  // namespace engine
