#pragma once
// The Bullet side of the physics: one collision object per static collider, trigger and
// character controller, one rigid body (a compound of its solid colliders) per Rigidbody. It
// steps at the engine's fixed step, moves simulated bodies' transforms, and reports trigger and
// collision contacts to the components.
//
// Trigger rule: a trigger reports OnTriggerEnter/OnTriggerExit with another collider when at
// least one of the two moves with a Rigidbody (kinematic or not) or is a character controller;
// two static colliders never report (as in common engines). Either may be a trigger. Both
// objects' components are told (and a collider's Rigidbody object too, when it is another one).
// Collisions (OnCollisionEnter) are reported between solid colliders when at least one of them is
// on a dynamic (non-kinematic) body.
//
// Internal to the physics; game code goes through Rigidbody, CharacterController and Physics.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/query_scene.h"
#include "engine/physics/shape_geometry.h"

class btCollisionWorld;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class Engine;
struct SimulationParts;
struct SimObject;
struct SimBody;

// One stop of a capsule sweep.
struct SweepHit {
  Collider* collider = nullptr;
  float distance = 0;
  Vector3 point{0};
  Vector3 normal{0};  // out of what was hit, towards the capsule
};

class Simulation {
 public:
  Simulation(Engine& engine, const CollisionMatrix& matrix);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Colliders, by the registry's slot. Refile is called whenever the registry files the
  // collider again (moved, resized, re-layered); `valid` false keeps it out of Bullet.
  void Refile(int slot, Collider& collider, const WorldShape& shape, bool valid);
  void RemoveCollider(int slot);

  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodyChanged(Rigidbody& body);  // mass, drag, kinematic flag, constraints

  // One fixed step: structure and moved bodies in, Bullet steps, bodies out, contacts reported.
  void Step(float dt);
  // Applies pending structure changes (so sweeps see new colliders); Step does it too.
  void ApplyChanges();

  // Body state (the Rigidbody forwards here while it is in the simulation).
  Vector3 Velocity(const Rigidbody& body) const;
  void SetVelocity(Rigidbody& body, const Vector3& velocity);
  Vector3 AngularVelocity(const Rigidbody& body) const;
  void SetAngularVelocity(Rigidbody& body, const Vector3& velocity);
  void ApplyForce(Rigidbody& body, const Vector3& force, const Vector3* atPosition, ForceMode mode);
  void ApplyTorque(Rigidbody& body, const Vector3& torque, ForceMode mode);
  void MoveBody(Rigidbody& body, const Vector3* position, const Quaternion* rotation);
  void SetSleeping(Rigidbody& body, bool sleeping);
  bool IsSleeping(const Rigidbody& body) const;
  // The nearest point to `p` of the body's solid colliders (its position when it has none).
  Vector3 ClosestPointOfBody(const Rigidbody& body, const Vector3& p) const;

  // Sweeps a capsule (core segment from center - axis·halfSegment to center + axis·halfSegment)
  // along `motion`; the first solid collider that `controller`'s layer collides with.
  bool SweepCapsule(const CharacterController& controller, const WorldShape& capsule, const Vector3& motion,
                    SweepHit& hit) const;
  // Pushes the capsule out of solid colliders it overlaps; returns the correction.
  Vector3 Depenetrate(const CharacterController& controller, const WorldShape& capsule) const;

  // The same ray query as the query scene, answered by Bullet: a reference for tests and
  // measurements.
  bool ReferenceRaycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        bool hitTriggers, QueryRayHit& hit) const;

  btCollisionWorld& collisionWorld() const;
  int bodyCount() const;
  // Everything Bullet holds: static colliders, triggers, controllers and bodies.
  int collisionObjectCount() const;

 private:
  SimObject* ObjectOfSlot(int slot) const;
  btRigidBody* BtBody(const Rigidbody& body) const;
  void RebuildDirtyBodies();
  void BuildCompound(SimBody& body, int index);
  void FileBody(SimBody& body);
  // Logs and flags a body whose transform holds NaN or infinity; true when it must stay out.
  bool KeepOutIfLost(SimBody& body);
  void PushBodiesIn(float dt);
  void PlaceOutsideWorld(SimBody& body);
  void PullBodiesOut();
  void ReportContacts();
  // `shapeChanged`: its colliders changed, not only its settings.
  void MarkBodyDirty(int body, bool shapeChanged);
  // The part's new layer into the body as it stands; false when the part moved or changed size.
  bool RelayerPart(SimBody& body, Collider& collider, const WorldShape& shape);
  int OwnerBody(const Collider& collider) const;
  void DetachStandalone(int slot);
  void PlaceStandalone(SimObject& object, const WorldShape& shape);

  Engine& engine_;
  const CollisionMatrix& matrix_;
  std::unique_ptr<SimulationParts> parts_;
  std::vector<std::unique_ptr<SimObject>> standalone_;  // by collider slot
  std::vector<int> ownerOfSlot_;                         // body index or -1, by collider slot
  std::vector<std::unique_ptr<SimBody>> bodies_;         // by Rigidbody::body_
  std::vector<int> freeBodies_;
  std::vector<int> dirtyBodies_;
  struct ContactPair;
  std::vector<ContactPair> touching_;  // pairs touching after the last step, sorted
  // Scratch space of a step, kept so a step allocates nothing once it has grown.
  std::vector<ContactPair> contactsScratch_, enteredScratch_, exitedScratch_;
  std::vector<SimBody*> movingScratch_;
  std::vector<Collider*> collidersScratch_;
  std::vector<Handle<Component>> hookTargets_;
  Vector3 appliedGravity_{0};
};

}  // namespace engine
