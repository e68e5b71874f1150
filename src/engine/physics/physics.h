#pragma once
// Scene queries and world settings, as the game code calls them. They reach the physics of the
// current engine (installing it on first use). Queries see collider changes and physics moves at
// once, and transform moves made by game code from the next engine phase on (or after
// SyncTransforms); see physics_world.h.

#include <span>

#include "engine/math/math.h"
#include "engine/physics/layers.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a ray met. `collider` is a raw pointer that is valid during the current frame only (the
// collider may be destroyed at the end of it); keep a Handle to it for longer.
struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;

  Transform* transform() const;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  // The world's gravity, read at every physics step.
  static inline Vector3 gravity{0, -9.81f, 0};
  // Whether queries that say UseGlobal see trigger colliders.
  static inline bool queriesHitTriggers = true;

  // The first collider on `layerMask` along the ray, within `maxDistance`. The direction need
  // not be unit length. A collider that contains the origin is not hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  // The ray from `start` to `end`.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  // Colliders on `layerMask` touching the sphere, written into the caller's buffer; returns how
  // many were written (never more than the buffer holds). Nothing is allocated.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   int layerMask = kAllLayers,
                                   QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

  // Makes the next query see every transform moved so far in this phase.
  static void SyncTransforms();

  // The collision matrix of the simulation.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static constexpr float kInfinity = 3.0e38f;
};

}  // namespace engine
