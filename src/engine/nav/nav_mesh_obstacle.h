#pragma once
// Something agents must go around that is not part of the baked level: a door, a hiding box, a
// character. While `carving` and enabled it cuts its shape, widened by the agent radius, out of
// the active navigation mesh; the hole goes when it is disabled or destroyed. A carving obstacle
// that moves is cut anew once it has moved `carvingMoveThreshold`, or, with
// `carveOnlyStationary`, once it has stood still for `carvingTimeToStationary` seconds.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/nav/nav_ids.h"

namespace engine {

class NavigationSystem;

enum class NavMeshObstacleShape { Capsule, Box };

class NavMeshObstacle final : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vector3 center{0};  // in the object's space
  Vector3 size{1};    // box
  float radius = 0.5f;  // capsule
  float height = 2.0f;  // capsule, caps included
  bool carving = false;
  float carvingMoveThreshold = 0.1f;
  bool carveOnlyStationary = true;
  float carvingTimeToStationary = 0.5f;

  // Whether a hole is cut into a mesh right now.
  bool isCarved() const { return carvedRef_ != 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  struct Pose {
    Vector3 position{0};
    float yaw = 0;
    Vector3 scale{1};
  };
  Pose CurrentPose() const;
  bool Differs(const Pose& a, const Pose& b) const;
  void Carve(NavigationSystem& system, const Pose& pose);
  void Uncarve(NavigationSystem& system);
  // Called by the system each frame before the meshes are rebuilt.
  void Sync(NavigationSystem& system, float deltaTime);

  NavMeshId carvedMesh_;
  uint32_t carvedRef_ = 0;
  NavMeshId refusedMesh_;  // its obstacle table was full; retried once the obstacle moves
  Pose carvedPose_;
  Pose lastPose_;
  uint64_t lastVersion_ = 0;
  float stillTime_ = 0;
  bool hasMoved_ = false;
};

}  // namespace engine
