#pragma once
// A character that finds its way over the navigation mesh. It follows its path with its speed
// and acceleration, slows down to stop `stoppingDistance` short of the destination, and passes
// through other agents (no avoidance). With `updatePosition` it moves its transform every frame;
// without, it only advances `nextPosition` and the game moves the transform itself (for example
// through a character controller). With `updateRotation` it turns the transform towards where
// it goes at `angularSpeed`. Its path is planned at once by our path search when a destination
// is set and again only when the mesh changes under it; it walks that path itself.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/nav/nav_ids.h"
#include "engine/nav/nav_path_follower.h"
#include "engine/nav/nav_types.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;          // units per second
  float acceleration = 8.0f;   // units per second squared
  float angularSpeed = 120.0f; // degrees per second
  float stoppingDistance = 0;
  // The agent's size, for the game's own use: with avoidance off, agents pass through each other
  // and their size changes nothing about how they move.
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0;  // the transform stands this far above the agent's point on the mesh
  bool autoBraking = true;
  bool isStopped = false;
  bool updatePosition = true;
  bool updateRotation = true;

  // Plans a path to the mesh point nearest `target`; false when the agent is not on the mesh or
  // nothing of the mesh lies near the target.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  // Distance along the path to its end; zero without a destination.
  float remainingDistance() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  bool isOnNavMesh() const;

  // Where the agent is on the mesh (plus baseOffset): the transform's position while
  // updatePosition is on. Setting it moves the agent along the mesh towards the point.
  Vector3 nextPosition() const;
  void SetNextPosition(const Vector3& position) { Move(position - nextPosition()); }
  Vector3 velocity() const;
  Vector3 desiredVelocity() const;

  // Moves the agent to the mesh point at `position` at once, dropping its path; false (and
  // nothing changes) when no mesh lies there.
  bool Warp(const Vector3& position);
  void ResetPath();
  // Moves the agent by `offset`, sliding along the mesh edges; the path follows.
  void Move(const Vector3& offset);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  NavMeshData* Mesh() const;
  float MaxSpeedNow() const;
  bool TryPlace(NavigationSystem& system, const Vector3& position);
  void Leave();
  void RequestDestination(NavMeshData& mesh);
  bool Revalidate(NavMeshData& mesh);
  void WriteTransform(float deltaTime);
  // Called by the system: first the agent finds its place (after a mesh came or changed, or the
  // object was moved), then it takes its step.
  void BeforeStep(NavigationSystem& system);
  void Advance(float deltaTime);

  NavMeshId meshId_;
  uint64_t meshVersion_ = 0;  // the mesh version its place and path were last checked at
  NavPathFollower follower_;
  Vector3 destination_{0};
  bool hasDestination_ = false;
  uint64_t failedPlacementEpoch_ = 0;  // the system epoch at which placement last failed
  uint64_t writtenVersion_ = 0;        // the transform's world version after our last write
  bool wrotePosition_ = false;
};

}  // namespace engine
