#pragma once
// One baked navigation mesh with its queries and its carving obstacles. The Detour objects
// behind it stay inside the navigation layer (game code never sees them).

#include <cstdint>
#include <memory>

#include "engine/math/math.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_types.h"

class dtNavMesh;
class dtQueryFilter;

namespace engine {

using NavPolyRef = uint32_t;      // a polygon; carries a salt, so a stale one fails to resolve
using NavObstacleRef = uint32_t;  // a carving obstacle; 0 is none, salted like polygons

// A polygon corridor found by a path search; its polygons live in the mesh's scratch space
// until the next search.
struct NavCorridor {
  const NavPolyRef* polygons = nullptr;
  int count = 0;
  bool partial = false;  // ends at the reachable point nearest the goal
  Vector3 end{0};        // the goal, or that nearest point
};

class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavMeshBuildSettings& settings() const;
  bool IsEmpty() const;
  int PolygonCount() const;

  // The nearest point of the mesh to `source` no farther than `maxDistance` (a sphere, not a box).
  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
  // Walks a ray along the mesh surface from the mesh point under `from` towards `to`; true when a
  // mesh edge stops it, with the stop point in `hit`.
  bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask);
  // Corners of the shortest path; false when there is none (PathInvalid).
  bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);

  // SamplePosition that also names the polygon of the point; 0 when nothing lies that near.
  NavPolyRef SampleNearest(const Vector3& source, float maxDistance, int areaMask, NavMeshHit& hit);
  // The shortest corridor from `start` on `startRef` to `end` on `endRef`; false when none.
  bool FindCorridor(NavPolyRef startRef, const Vector3& start, NavPolyRef endRef, const Vector3& end, int areaMask,
                    NavCorridor& corridor);
  // The length of the straight path from `start` to `end` through the corridor `polygons`.
  float PathLength(const Vector3& start, const Vector3& end, const NavPolyRef* polygons, int count);
  // At most `capacity` corners of that straight path, the first at `start`; `reachedEnd` tells
  // whether the last of them is `end` (a full buffer stops short of it).
  int Corners(const Vector3& start, const Vector3& end, const NavPolyRef* polygons, int count, Vector3* corners,
              int capacity, bool& reachedEnd) const;
  // Walks from `from` on polygon `start` towards `to` over the surface, sliding along the mesh
  // edges, to the surface point `reached`. `walked` gets the polygons passed, from `start` to the
  // one it ends on; returns how many (0, and nothing moves, when `start` no longer resolves).
  int MoveAlongSurface(NavPolyRef start, const Vector3& from, const Vector3& to, int areaMask, Vector3& reached,
                       NavPolyRef* walked, int capacity);
  // Every polygon of the corridor still resolves (carving renews those of the tiles it touches)
  // and borders the next.
  bool CorridorHolds(const NavPolyRef* polygons, int count) const;
  // The polygon under (or next to) `position` within the box of `halfExtents`; 0 when none, with
  // `onMesh` set to the point on it.
  NavPolyRef FindNearestPolygon(const Vector3& position, const Vector3& halfExtents, int areaMask, Vector3& onMesh);
  // Half extents of the box in which an agent's position is looked up on the mesh.
  Vector3 PlacementExtents() const;

  // Carving: an upright cylinder standing on `base`, or a box turned about the vertical axis.
  // The mesh changes at the next UpdateCarving. Returns 0 when the obstacle table is full.
  NavObstacleRef AddCylinderObstacle(const Vector3& base, float radius, float height);
  NavObstacleRef AddBoxObstacle(const Vector3& center, const Vector3& halfExtents, float yawDegrees);
  void RemoveObstacle(NavObstacleRef obstacle);
  // Rebuilds the tiles that obstacle changes touched; true when any tile changed.
  bool UpdateCarving();
  // Grows whenever the polygons change (a carve renews those of the tiles it touches): what was
  // found on the mesh at one version may not hold at the next.
  uint64_t Version() const;

  // For the checks and benchmarks that hold our answers against Detour's on the same mesh.
  dtNavMesh* detourMesh() const;

  struct Detour;

 private:
  friend class NavMeshBuilder;
  explicit NavMeshData(std::unique_ptr<Detour> detour);
  // The query filter for `areaMask`, shared by this mesh's queries.
  const dtQueryFilter& Filter(int areaMask) const;

  std::unique_ptr<Detour> detour_;
};

}  // namespace engine
