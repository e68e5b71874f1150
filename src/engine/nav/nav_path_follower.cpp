#include "engine/nav/nav_path_follower.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// A corner nearer than this in plan is where the agent stands, not one to steer at.
constexpr float ON_CORNER_SQ = 0.01f * 0.01f;
// Slower than this the agent is at rest.
constexpr float REST_SPEED_SQ = 0.0001f * 0.0001f;
// A step crosses a polygon or two; a surface move may pass this many at most.
constexpr int MAX_WALKED = 16;
// A cut-short corridor is planned on once fewer than this many polygons are left of it.
constexpr int LONGER_PATH_LOOKAHEAD = 10;

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }

float PlanDistanceSq(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return dx * dx + dz * dz;
}

Vector3 ClampMagnitude(const Vector3& v, float most) {
  const float lengthSq = SqrMagnitude(v);
  if (lengthSq <= most * most) return v;
  return v * (most / std::sqrt(lengthSq));
}

}  // namespace

void NavPathFollower::Place(NavPolyRef polygon, const Vector3& position) {
  corridor_[0] = polygon;
  corridorCount_ = 1;
  position_ = position;
  velocity_ = desiredVelocity_ = Vector3(0);
  ClearPath();
}

void NavPathFollower::Leave() {
  corridorCount_ = 0;
  velocity_ = desiredVelocity_ = Vector3(0);
  ClearPath();
}

bool NavPathFollower::Plan(NavMeshData& mesh, NavPolyRef targetPolygon, const Vector3& target, int areaMask) {
  if (!IsPlaced()) return false;
  NavCorridor found;
  if (!mesh.FindCorridor(polygon(), position_, targetPolygon, target, areaMask, found)) {
    ClearPath();
    return false;
  }
  corridorCount_ = std::min(found.count, CORRIDOR_CAPACITY);
  std::copy(found.polygons, found.polygons + corridorCount_, corridor_.begin());
  target_ = found.end;
  hasPath_ = true;
  partial_ = found.partial;
  truncated_ = found.partial && found.count >= CORRIDOR_CAPACITY;
  UpdateCorners(mesh);
  return true;
}

void NavPathFollower::ClearPath() {
  if (corridorCount_ > 1) corridorCount_ = 1;
  hasPath_ = partial_ = truncated_ = false;
  cornerCount_ = 0;
  cornersReachEnd_ = false;
}

bool NavPathFollower::NeedsLongerPath() const { return hasPath_ && truncated_ && corridorCount_ < LONGER_PATH_LOOKAHEAD; }

bool NavPathFollower::Revalidate(NavMeshData& mesh, const Vector3& placementExtents, int areaMask, bool& pathBroken) {
  pathBroken = false;
  if (!IsPlaced()) return false;
  if (!mesh.CorridorHolds(corridor_.data(), 1)) {
    // Carving renews the polygons of the tiles it touches: find the one underfoot again.
    Vector3 onMesh;
    const NavPolyRef renewed = mesh.FindNearestPolygon(position_, placementExtents, areaMask, onMesh);
    if (!renewed) return false;
    corridor_[0] = renewed;
    position_ = onMesh;
  }
  pathBroken = hasPath_ && !mesh.CorridorHolds(corridor_.data(), corridorCount_);
  if (hasPath_ && !pathBroken) UpdateCorners(mesh);
  return true;
}

void NavPathFollower::Step(NavMeshData& mesh, float deltaTime, float maxSpeed, float acceleration, int areaMask) {
  desiredVelocity_ = SteerDirection(maxSpeed, acceleration) * maxSpeed;
  velocity_ += ClampMagnitude(desiredVelocity_ - velocity_, std::max(acceleration, 0.0f) * deltaTime);
  if (SqrMagnitude(velocity_) < REST_SPEED_SQ) {
    velocity_ = Vector3(0);
    return;
  }
  MoveTo(mesh, position_ + velocity_ * deltaTime, areaMask);
}

void NavPathFollower::Move(NavMeshData& mesh, const Vector3& offset, int areaMask) {
  if (IsPlaced()) MoveTo(mesh, position_ + offset, areaMask);
}

// Towards the first corner ahead, in plan. Within the distance that its speed needs to swing
// round to the next leg, the agent starts the turn, more the nearer the corner.
Vector3 NavPathFollower::SteerDirection(float maxSpeed, float acceleration) const {
  int ahead = 0;
  while (ahead < cornerCount_ && PlanDistanceSq(position_, corners_[ahead]) < ON_CORNER_SQ) ++ahead;
  if (ahead == cornerCount_) return Vector3(0);
  const Vector3 toCorner = Flat(corners_[ahead] - position_);
  Vector3 direction = Normalized(toCorner);
  if (ahead + 1 == cornerCount_ || !(acceleration > 0)) return direction;
  const float turnDistance = maxSpeed * maxSpeed / acceleration;
  const float distance = Magnitude(toCorner);
  if (distance >= turnDistance) return direction;
  const float share = 1 - distance / turnDistance;
  const Vector3 nextLeg = Normalized(Flat(corners_[ahead + 1] - corners_[ahead]));
  return Normalized(direction * (1 - share) + nextLeg * share);
}

void NavPathFollower::MoveTo(NavMeshData& mesh, const Vector3& point, int areaMask) {
  NavPolyRef walked[MAX_WALKED];
  Vector3 reached;
  const int count = mesh.MoveAlongSurface(polygon(), position_, point, areaMask, reached, walked, MAX_WALKED);
  if (count == 0) return;  // its polygon is gone; the revalidation after the change places it anew
  position_ = reached;
  TakeWalkedPolygons(walked, count);
  if (hasPath_) UpdateCorners(mesh);
}

// The walk runs from the polygon it stood on (walked[0], the corridor's first) to the one it
// stands on now (the last). The corridor is cut back to the newest walked polygon it holds, and
// any walked polygons after that one, off the corridor, lead back to it, newest first.
void NavPathFollower::TakeWalkedPolygons(const NavPolyRef* walked, int count) {
  if (!hasPath_) {
    corridor_[0] = walked[count - 1];
    return;
  }
  for (int newest = count - 1; newest >= 0; --newest) {
    const auto* begin = corridor_.data();
    const auto* found = std::find(begin, begin + corridorCount_, walked[newest]);
    if (found == begin + corridorCount_) continue;
    const int onCorridor = static_cast<int>(found - begin);
    const int offCorridor = count - 1 - newest;
    const int kept = std::min(corridorCount_ - onCorridor, CORRIDOR_CAPACITY - offCorridor);
    truncated_ |= kept < corridorCount_ - onCorridor;
    std::memmove(corridor_.data() + offCorridor, corridor_.data() + onCorridor, sizeof(NavPolyRef) * static_cast<size_t>(kept));
    for (int i = 0; i < offCorridor; ++i) corridor_[static_cast<size_t>(i)] = walked[count - 1 - i];
    corridorCount_ = offCorridor + kept;
    return;
  }
}

void NavPathFollower::UpdateCorners(NavMeshData& mesh) {
  cornerCount_ = mesh.Corners(position_, target_, corridor_.data(), corridorCount_, corners_.data(), CORNER_CAPACITY,
                              cornersReachEnd_);
}

float NavPathFollower::DistanceOverCorners() const {
  float distance = 0;
  Vector3 from = position_;
  for (int i = 0; i < cornerCount_; ++i) {
    distance += Distance(from, corners_[static_cast<size_t>(i)]);
    from = corners_[static_cast<size_t>(i)];
  }
  return distance;
}

float NavPathFollower::DistanceAlongCorridor(NavMeshData& mesh) const {
  return mesh.PathLength(position_, target_, corridor_.data(), corridorCount_);
}

}  // namespace engine
