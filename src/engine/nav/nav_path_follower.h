#pragma once
// One agent's walk over a navigation mesh: where it stands (a point and its polygon), the
// corridor of polygons to its target, and its velocity. The corridor has one author, Plan, which
// asks our path search for it; everything after that only shortens it as the agent walks. Each
// step the agent steers at the next corner of the string pulled through the corridor, changes
// its velocity by no more than its acceleration, and moves over the mesh surface, sliding along
// edges, so it never leaves the mesh; the polygons it walked through replace the corridor's
// front. No allocation: the corridor and the corners live in fixed buffers.

#include <array>

#include "engine/math/math.h"
#include "engine/nav/nav_mesh_data.h"

namespace engine {

class NavPathFollower {
 public:
  // As long as the longest corridor our path search returns.
  static constexpr int CORRIDOR_CAPACITY = 256;
  // The corners ahead it keeps.
  static constexpr int CORNER_CAPACITY = 4;

  // Stands at `position` (a point of the mesh) on `polygon`, at rest, with no target.
  void Place(NavPolyRef polygon, const Vector3& position);
  void Leave();
  bool IsPlaced() const { return corridorCount_ > 0; }
  NavPolyRef polygon() const { return corridor_[0]; }
  const Vector3& position() const { return position_; }
  const Vector3& velocity() const { return velocity_; }
  const Vector3& desiredVelocity() const { return desiredVelocity_; }

  // Plans the corridor from where it stands to `target` on `targetPolygon`, replacing any path it
  // had; false, with no path left, when none leads there.
  bool Plan(NavMeshData& mesh, NavPolyRef targetPolygon, const Vector3& target, int areaMask);
  void ClearPath();
  bool HasPath() const { return hasPath_; }
  // Ends at the reachable point nearest the target rather than at the target.
  bool IsPartial() const { return partial_; }
  // A corridor cut short by its capacity that the agent has walked down to its last polygons:
  // time to plan the rest.
  bool NeedsLongerPath() const;

  // After the mesh changed under it: finds its polygon again, if it was renewed; false when no
  // mesh is left where it stands. `pathBroken` tells whether its corridor no longer holds.
  bool Revalidate(NavMeshData& mesh, const Vector3& placementExtents, int areaMask, bool& pathBroken);

  // One step of `deltaTime` at no more than `maxSpeed`, speeding up or braking by `acceleration`.
  void Step(NavMeshData& mesh, float deltaTime, float maxSpeed, float acceleration, int areaMask);
  // Moves by `offset` over the surface at once, sliding along edges; the corridor follows.
  void Move(NavMeshData& mesh, const Vector3& offset, int areaMask);

  // The corners ahead as of the last pull of the string, nearest first; the last is the path's
  // end when SeesEnd.
  int CornerCount() const { return pulledCount_ > 0 ? pulledCount_ - 1 : 0; }
  const Vector3& Corner(int i) const { return pulled_[static_cast<size_t>(i) + 1]; }
  bool SeesEnd() const { return pulledToEnd_; }
  // From where it stands over the corners ahead.
  float DistanceOverCorners() const;
  // The length of the whole way left.
  float RemainingDistance(NavMeshData& mesh) const;

 private:
  Vector3 SteerDirection(float maxSpeed, float acceleration) const;
  void MoveTo(NavMeshData& mesh, const Vector3& point, int areaMask, bool pullAlways);
  bool TakeWalkedPolygons(const NavPolyRef* walked, int count);
  bool NearNextCorner() const;
  void PullCorners(NavMeshData& mesh);

  std::array<NavPolyRef, CORRIDOR_CAPACITY> corridor_{};
  int corridorCount_ = 0;  // the first polygon is the one it stands on
  Vector3 target_{0};
  bool hasPath_ = false;
  bool partial_ = false;
  bool truncated_ = false;
  Vector3 position_{0};
  Vector3 velocity_{0};
  Vector3 desiredVelocity_{0};
  // The string pulled through the corridor: where it stood then, and the corners ahead. While
  // it walks straight at the next corner and stays on its polygon the corners stay the same, so
  // the string is pulled again only when its polygon changes or the next corner comes near.
  std::array<Vector3, CORNER_CAPACITY + 1> pulled_{};
  int pulledCount_ = 0;
  bool pulledToEnd_ = false;
  mutable float lengthBeyondCorners_ = -1;  // of the way past the last corner; found when first asked
  float turnDistance_ = 0;          // how near a corner the last step began to swing round it
};

}  // namespace engine
