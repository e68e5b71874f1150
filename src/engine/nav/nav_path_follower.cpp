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
// Within this of its next corner (or of where it starts to swing round it, if farther) an agent
// pulls the string again every step.
constexpr float NEAR_CORNER = 0.5f;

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
  PullCorners(mesh);
  return true;
}

void NavPathFollower::ClearPath() {
  if (corridorCount_ > 1) corridorCount_ = 1;
  hasPath_ = partial_ = truncated_ = false;
  pulledCount_ = 0;
  pulledToEnd_ = false;
  lengthBeyondCorners_ = -1;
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
  if (hasPath_ && !pathBroken) PullCorners(mesh);
  return true;
}

void NavPathFollower::Step(NavMeshData& mesh, float deltaTime, float maxSpeed, float acceleration, int areaMask) {
  desiredVelocity_ = SteerDirection(maxSpeed, acceleration) * maxSpeed;
  turnDistance_ = acceleration > 0 ? maxSpeed * maxSpeed / acceleration : 0;
  velocity_ += ClampMagnitude(desiredVelocity_ - velocity_, std::max(acceleration, 0.0f) * deltaTime);
  if (SqrMagnitude(velocity_) < REST_SPEED_SQ) {
    velocity_ = Vector3(0);
    return;
  }
  MoveTo(mesh, position_ + velocity_ * deltaTime, areaMask, false);
}

void NavPathFollower::Move(NavMeshData& mesh, const Vector3& offset, int areaMask) {
  if (IsPlaced()) MoveTo(mesh, position_ + offset, areaMask, true);
}

// Towards the first corner ahead, in plan. Within the distance that its speed needs to swing
// round to the next leg, the agent starts the turn, more the nearer the corner.
Vector3 NavPathFollower::SteerDirection(float maxSpeed, float acceleration) const {
  const int corners = CornerCount();
  int ahead = 0;
  while (ahead < corners && PlanDistanceSq(position_, Corner(ahead)) < ON_CORNER_SQ) ++ahead;
  if (ahead == corners) return Vector3(0);
  const Vector3 toCorner = Flat(Corner(ahead) - position_);
  Vector3 direction = Normalized(toCorner);
  if (ahead + 1 == corners || !(acceleration > 0)) return direction;
  const float turnDistance = maxSpeed * maxSpeed / acceleration;
  const float distance = Magnitude(toCorner);
  if (distance >= turnDistance) return direction;
  const float share = 1 - distance / turnDistance;
  const Vector3 nextLeg = Normalized(Flat(Corner(ahead + 1) - Corner(ahead)));
  return Normalized(direction * (1 - share) + nextLeg * share);
}

// A move by the game itself (`pullAlways`) may put the agent anywhere; its own steps keep the
// corners true until its polygon changes or a corner comes near.
void NavPathFollower::MoveTo(NavMeshData& mesh, const Vector3& point, int areaMask, bool pullAlways) {
  NavPolyRef walked[MAX_WALKED];
  Vector3 reached;
  const int count = mesh.MoveAlongSurface(polygon(), position_, point, areaMask, reached, walked, MAX_WALKED);
  if (count == 0) return;  // its polygon is gone; the revalidation after the change places it anew
  position_ = reached;
  const bool corridorChanged = TakeWalkedPolygons(walked, count);
  if (hasPath_ && (pullAlways || corridorChanged || NearNextCorner())) PullCorners(mesh);
}

bool NavPathFollower::NearNextCorner() const {
  if (CornerCount() == 0) return true;
  const float near = std::max(NEAR_CORNER, turnDistance_);
  return PlanDistanceSq(position_, Corner(0)) <= near * near;
}

// The walk runs from the polygon it stood on (walked[0], the corridor's first) to the one it
// stands on now (the last). The corridor is cut back to the newest walked polygon it holds, and
// any walked polygons after that one, off the corridor, lead back to it, newest first.
bool NavPathFollower::TakeWalkedPolygons(const NavPolyRef* walked, int count) {
  if (!hasPath_ || count == 1) {
    corridor_[0] = walked[count - 1];
    return false;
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
    return true;
  }
  return false;
}

void NavPathFollower::PullCorners(NavMeshData& mesh) {
  pulledCount_ = mesh.Corners(position_, target_, corridor_.data(), corridorCount_, pulled_.data(),
                              static_cast<int>(pulled_.size()), pulledToEnd_);
  lengthBeyondCorners_ = -1;
}

float NavPathFollower::DistanceOverCorners() const {
  float distance = 0;
  Vector3 from = position_;
  for (int i = 0; i < CornerCount(); ++i) {
    distance += Distance(from, Corner(i));
    from = Corner(i);
  }
  return distance;
}

// The string pulled through the whole corridor from where the corners were pulled bends at the
// same corners first, so the way past them is that length less theirs.
float NavPathFollower::RemainingDistance(NavMeshData& mesh) const {
  if (pulledToEnd_ || pulledCount_ == 0) return DistanceOverCorners();
  if (lengthBeyondCorners_ < 0) {
    float overCorners = 0;
    for (int i = 1; i < pulledCount_; ++i) overCorners += Distance(pulled_[static_cast<size_t>(i) - 1], pulled_[static_cast<size_t>(i)]);
    const float whole = mesh.PathLength(pulled_[0], target_, corridor_.data(), corridorCount_);
    lengthBeyondCorners_ = std::max(whole - overCorners, 0.0f);
  }
  return DistanceOverCorners() + lengthBeyondCorners_;
}

}  // namespace engine
