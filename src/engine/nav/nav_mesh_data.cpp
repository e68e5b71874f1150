#include "engine/nav/nav_mesh_data.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_straight_path.h"

namespace engine {

namespace {

using namespace nav_detail;

constexpr float INF = std::numeric_limits<float>::infinity();
// A sample first looks this far; it widens (by four each time) only while nothing that near
// was found, so the common case of a point just off the mesh stays a small search.
constexpr float FIRST_SAMPLE_EXTENT = 0.5f;
// A point found within this distance by the first, small look-up of a polygon is the nearest.
constexpr float SNAP_EXTENT = 0.25f;
constexpr int MAX_CARVING_PASSES = 1024;
// A polygon whose points all lie within this height of each other counts as level.
constexpr float LEVEL_TOLERANCE = 1e-4f;

PolygonFilter GraphFilter(const dtQueryFilter& filter) { return {filter.getIncludeFlags(), filter.getExcludeFlags()}; }

void Miss(NavMeshHit& hit) {
  hit.position = Vector3(INF);
  hit.normal = Vector3(0);
  hit.distance = INF;
  hit.hit = false;
}

// The point of triangle abc nearest to p: by the region of the triangle's plane p projects into
// (a vertex, an edge or the face), found from barycentric coordinates.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denominator = va + vb + vc;
  if (!(denominator > 0)) return a;  // a sliver with no area: any corner will do
  return a + ab * (vb / denominator) + ac * (vc / denominator);
}

// The point of a polygon's surface nearest to p in space. Detour's own look-up projects p
// straight down onto the polygon (or onto its nearest edge in plan), which on a ramp is not the
// nearest point and can lie farther away than a point that is.
Vector3 ClosestPointOnPolygon(const dtMeshTile& tile, const dtPoly& poly, const Vector3& p) {
  const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
  auto vertex = [&](unsigned char i) {
    if (i < poly.vertCount) return ToVector(&tile.verts[poly.verts[i] * 3]);
    return ToVector(&tile.detailVerts[(detail.vertBase + (i - poly.vertCount)) * 3]);
  };
  Vector3 best = vertex(0);
  float bestDistanceSq = FLT_MAX;
  for (int i = 0; i < detail.triCount; ++i) {
    const unsigned char* t = &tile.detailTris[(detail.triBase + static_cast<unsigned>(i)) * 4];
    const Vector3 closest = ClosestPointOnTriangle(p, vertex(t[0]), vertex(t[1]), vertex(t[2]));
    const float d2 = SqrMagnitude(closest - p);
    if (d2 < bestDistanceSq) {
      bestDistanceSq = d2;
      best = closest;
    }
  }
  return best;
}

// Keeps the polygon point nearest to a position, by true distance. Polygons come from the
// grid, with their outlines from the polygon graph, or from Detour's own tile search for boxes
// too large for it.
class NearestPointQuery final : public dtPolyQuery {
 public:
  // Only points nearer than the square root of `withinSq` count: the look-ups that want no
  // farther one say so, and every polygon farther off is dropped at its first edge.
  NearestPointQuery(const Vector3& center, float withinSq) : bestDistanceSq(withinSq), center_(center) {}

  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      const dtPoly& poly = *polys[i];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      Vector3 min, max;
      PolygonBounds(*tile, poly, min, max);
      Vector3 outline[DT_VERTS_PER_POLYGON];
      for (int v = 0; v < poly.vertCount; ++v) outline[v] = ToVector(&tile->verts[poly.verts[v] * 3]);
      Consider(*tile, poly, refs[i], min, max, outline, poly.vertCount);
    }
  }
  // The graph's copy of the polygon is read rather than the tile's, which is only needed when
  // the nearest point is to be found on its surface.
  void Consider(const NavPolygonGrid::Entry& e, const NavPolygonGraph::Polygon& p, const NavPolygonGraph& graph) {
    Consider(*e.tile, *e.poly, e.ref, e.min, e.max, graph.Outline(p), p.vertexCount);
  }

  dtPolyRef bestRef = 0;
  float bestDistanceSq;
  Vector3 bestPoint{0};

 private:
  void Consider(const dtMeshTile& tile, const dtPoly& poly, dtPolyRef ref, const Vector3& min, const Vector3& max,
                const Vector3* outline, int vertexCount) {
    // Cheap tests first: neither the bounds nor the outline seen from above come near enough.
    if (SqrMagnitude(center_ - glm::clamp(center_, min, max)) >= bestDistanceSq) return;
    const PlanSide side = SideInPlan(outline, vertexCount, bestDistanceSq);
    if (side == PlanSide::Far) return;
    // Over a level polygon (most floors), the nearest point lies straight below or above.
    const bool level = max.y - min.y <= LEVEL_TOLERANCE;
    const Vector3 closest = side == PlanSide::Over && level ? Vector3(center_.x, min.y, center_.z)
                                                            : ClosestPointOnPolygon(tile, poly, center_);
    const float d2 = SqrMagnitude(closest - center_);
    if (d2 < bestDistanceSq) {
      bestDistanceSq = d2;
      bestRef = ref;
      bestPoint = closest;
    }
  }

  enum class PlanSide { Over, Near, Far };
  // Seen from above: whether the centre lies over the polygon, or outside one of its edges by at
  // least the square root of `distanceSq` (then no point of the polygon is nearer than that).
  // Every polygon of a mesh turns the same way (the mesh ray relies on it too), so the inner
  // side of each edge is known without working it out.
  PlanSide SideInPlan(const Vector3* outline, int count, float distanceSq) const {
    bool over = true;
    for (int i = 0, j = count - 1; i < count; j = i++) {
      const Vector3& a = outline[j];
      const Vector3& b = outline[i];
      const float ex = b.x - a.x, ez = b.z - a.z;
      // Positive when the centre is on the outer side of the edge, as its distance times the length.
      const float outside = ex * (center_.z - a.z) - ez * (center_.x - a.x);
      if (outside > 0 && outside * outside >= distanceSq * (ex * ex + ez * ez)) return PlanSide::Far;
      over &= outside <= 0;
    }
    return over ? PlanSide::Over : PlanSide::Near;
  }

  Vector3 center_;
};

Vector3 PolygonNormal(const dtNavMesh& mesh, dtPolyRef ref) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return kUp;
  // Newell's method: robust for any convex polygon, whatever its first vertices.
  Vector3 n(0);
  for (int i = 0; i < poly->vertCount; ++i) {
    const Vector3 a = ToVector(&tile->verts[poly->verts[i] * 3]);
    const Vector3 b = ToVector(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
    n += Vector3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  n = Normalized(n);
  return n.y < 0 ? -n : n;
}

// The part of the box (center, half extents) that overlaps the mesh bounds; false when none does.
// Detour walks every tile column the box covers, so a box far larger than the level would make
// a query crawl (and a far one overflow the tile coordinates).
bool ClipToBounds(const NavMeshData::Detour& d, Vector3& center, Vector3& half) {
  const Vector3 lo = glm::max(center - half, d.boundsMin);
  const Vector3 hi = glm::min(center + half, d.boundsMax);
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
  center = (lo + hi) * 0.5f;
  half = (hi - lo) * 0.5f;
  return true;
}

// The nearest polygon point to `position` within the box of `half` around it; with `radius`,
// only one within that distance (or none).
NearestPointQuery NearestInBox(const NavMeshData::Detour& d, const dtQueryFilter& filter, const Vector3& position,
                               const Vector3& half, float radius = INF) {
  // A point at the radius itself still counts.
  NearestPointQuery nearest(position, std::nextafter(radius * radius, INF));
  const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
  const bool small = d.grid.Query(position - half, position + half, [&](const NavPolygonGrid::Entry& e) {
    const NavPolygonGraph::Polygon& p = d.graph.polygon(e.polygon);
    if ((p.flags & include) && !(p.flags & exclude)) nearest.Consider(e, p, d.graph);
  });
  if (small) return nearest;
  Vector3 clippedCenter = position, clippedHalf = half;
  if (ClipToBounds(d, clippedCenter, clippedHalf)) d.query->queryPolygons(Ptr(clippedCenter), Ptr(clippedHalf), &filter, &nearest);
  return nearest;
}

// The point of the mesh surface of polygon `ref` above or below `point`; its edge point nearest
// in plan when `point` lies outside it.
Vector3 OnPolygon(const dtNavMeshQuery& query, dtPolyRef ref, const Vector3& point) {
  Vector3 on = point;
  if (dtStatusFailed(query.getPolyHeight(ref, Ptr(point), &on.y))) query.closestPointOnPoly(ref, Ptr(point), Ptr(on), nullptr);
  return on;
}

// The point of edge `edge` of `polygon` at `point` seen from above (where a mesh ray stopped).
// Edges of our meshes are straight: their ends' heights give the height between them.
Vector3 OnEdge(const NavPolygonGraph& graph, uint32_t polygon, int edge, const Vector3& point) {
  const NavPolygonGraph::Polygon& p = graph.polygon(polygon);
  const Vector3* outline = graph.Outline(p);
  const Vector3& a = outline[edge];
  const Vector3& b = outline[(edge + 1) % p.vertexCount];
  const float ex = b.x - a.x, ez = b.z - a.z, lengthSq = ex * ex + ez * ez;
  const float t = lengthSq > 0 ? std::clamp(((point.x - a.x) * ex + (point.z - a.z) * ez) / lengthSq, 0.0f, 1.0f) : 0;
  return Vector3(point.x, a.y + (b.y - a.y) * t, point.z);
}

}  // namespace

NavMeshData::NavMeshData(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}
NavMeshData::~NavMeshData() = default;

const NavMeshBuildSettings& NavMeshData::settings() const { return detour_->settings; }
dtNavMesh* NavMeshData::detourMesh() const { return detour_->mesh.get(); }

const dtQueryFilter& NavMeshData::Filter(int areaMask) const {
  detour_->filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  return detour_->filter;
}

int NavMeshData::PolygonCount() const {
  const dtNavMesh* mesh = detour_->mesh.get();
  if (!mesh) return 0;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

bool NavMeshData::IsEmpty() const { return PolygonCount() == 0; }

uint64_t NavMeshData::Version() const { return detour_->version; }

Vector3 NavMeshData::PlacementExtents() const {
  const NavMeshBuildSettings& s = detour_->settings;
  const float across = std::max(2.0f * s.agentRadius, 4.0f * s.cellSize);
  return Vector3(across, std::max(s.agentHeight * 0.5f, s.maxClimb + s.cellHeight), across);
}

NavPolyRef NavMeshData::FindNearestPolygon(const Vector3& position, const Vector3& halfExtents, int areaMask,
                                           Vector3& onMesh) {
  if (!detour_->query || !IsFinite(position)) return 0;
  const dtQueryFilter& filter = Filter(areaMask);
  // Most positions asked about stand on the mesh: a small box finds them among a polygon or two.
  const float snap = std::min({SNAP_EXTENT, halfExtents.x, halfExtents.y, halfExtents.z});
  NearestPointQuery nearest = NearestInBox(*detour_, filter, position, Vector3(snap), snap);
  if (!nearest.bestRef) nearest = NearestInBox(*detour_, filter, position, halfExtents);
  if (!nearest.bestRef) return 0;
  // Detour clamps the search box into each tile's bounds, so a polygon far above or below the box
  // can come back; only a point inside the box counts.
  const Vector3 offset = glm::abs(nearest.bestPoint - position);
  if (offset.x > halfExtents.x || offset.y > halfExtents.y || offset.z > halfExtents.z) return 0;
  onMesh = nearest.bestPoint;
  return nearest.bestRef;
}

bool NavMeshData::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  return SampleNearest(source, maxDistance, areaMask, hit) != 0;
}

NavPolyRef NavMeshData::SampleNearest(const Vector3& source, float maxDistance, int areaMask, NavMeshHit& hit) {
  Miss(hit);
  dtNavMeshQuery* query = detour_->query.get();
  if (!query || !IsFinite(source) || !(maxDistance >= 0)) return 0;
  const dtQueryFilter& filter = Filter(areaMask);
  float extent = std::min(maxDistance, FIRST_SAMPLE_EXTENT);
  for (;;) {
    // The box holds the whole sphere of radius `extent`: a hit inside that sphere is the nearest.
    const NearestPointQuery nearest = NearestInBox(*detour_, filter, source, Vector3(extent), extent);
    if (nearest.bestRef) {
      hit.position = nearest.bestPoint;
      hit.normal = PolygonNormal(*detour_->mesh, nearest.bestRef);
      hit.distance = std::sqrt(nearest.bestDistanceSq);
      hit.hit = true;
      return nearest.bestRef;
    }
    if (extent >= maxDistance) return 0;
    extent = std::min(extent * 4.0f, maxDistance);
  }
}

float NavMeshData::PathLength(const Vector3& start, const Vector3& end, const NavPolyRef* polygons, int count) {
  const Vector3* corners = detour_->straightPath.data();
  const int cornerCount = StraightPath(detour_->graph, start, end, polygons, count, detour_->straightPath.data(),
                                       MAX_PATH_POLYS);
  if (cornerCount == 0) return Distance(start, end);
  float length = 0;
  for (int i = 1; i < cornerCount; ++i) length += Distance(corners[i - 1], corners[i]);
  return length;
}

int NavMeshData::Corners(const Vector3& start, const Vector3& end, const NavPolyRef* polygons, int count,
                         Vector3* corners, int capacity, bool& reachedEnd) const {
  return StraightPath(detour_->graph, start, end, polygons, count, corners, capacity, &reachedEnd);
}

int NavMeshData::MoveAlongSurface(NavPolyRef start, const Vector3& from, const Vector3& to, int areaMask,
                                  Vector3& reached, NavPolyRef* walked, int capacity) {
  dtNavMeshQuery* query = detour_->query.get();
  int count = 0;
  if (!query || !IsFinite(to) ||
      dtStatusFailed(query->moveAlongSurface(start, Ptr(from), Ptr(to), &Filter(areaMask), Ptr(reached), walked, &count,
                                             capacity)) ||
      count == 0) {
    return 0;
  }
  // The move runs in plan; the point reached stands on the surface of the polygon it ends on.
  const NavPolygonGraph& graph = detour_->graph;
  const uint32_t last = graph.IndexOf(walked[count - 1]);
  const float level = last == NavPolygonGraph::NONE ? NAN : graph.polygon(last).levelHeight;
  reached = std::isnan(level) ? OnPolygon(*query, walked[count - 1], reached) : Vector3(reached.x, level, reached.z);
  return count;
}

bool NavMeshData::CorridorHolds(const NavPolyRef* polygons, int count) const {
  const NavPolygonGraph& graph = detour_->graph;
  uint32_t previous = NavPolygonGraph::NONE;
  for (int i = 0; i < count; ++i) {
    const uint32_t polygon = graph.IndexOf(polygons[i]);
    if (polygon == NavPolygonGraph::NONE || (i > 0 && !graph.LinkBetween(previous, polygon))) return false;
    previous = polygon;
  }
  return true;
}

bool NavMeshData::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask) {
  // Off the mesh, a ray is blocked where it starts.
  hit.position = from;
  hit.normal = Vector3(0);
  hit.distance = 0;
  hit.hit = true;
  dtNavMeshQuery* query = detour_->query.get();
  if (!query || !IsFinite(to)) return true;
  Vector3 start;
  const dtPolyRef startRef = FindNearestPolygon(from, PlacementExtents(), areaMask, start);
  if (!startRef) return true;

  const NavPolygonGraph& graph = detour_->graph;
  const uint32_t startPolygon = graph.IndexOf(startRef);
  if (startPolygon == NavPolygonGraph::NONE) return true;
  const GraphRayHit ray = graph.Raycast(startPolygon, start, to, GraphFilter(Filter(areaMask)));
  if (ray.reachedEnd) {
    // Most floors are level: the end's height is theirs without a look at the surface.
    const float level = graph.polygon(ray.polygon).levelHeight;
    hit.position = std::isnan(level) ? OnPolygon(*query, graph.RefOf(ray.polygon), Vector3(to.x, start.y, to.z))
                                     : Vector3(to.x, level, to.z);
    hit.distance = Distance(start, hit.position);
    hit.hit = false;
    return false;
  }
  const Vector3 stop = start + (to - start) * ray.t;
  hit.position = ray.edge >= 0 ? OnEdge(graph, ray.polygon, ray.edge, stop) : OnPolygon(*query, startRef, stop);
  hit.normal = ray.normal;
  hit.distance = Distance(start, hit.position);
  return true;
}

bool NavMeshData::FindCorridor(NavPolyRef startRef, const Vector3& start, NavPolyRef endRef, const Vector3& end,
                               int areaMask, NavCorridor& corridor) {
  corridor = {};
  dtNavMeshQuery* query = detour_->query.get();
  if (!query || !startRef || !endRef) return false;
  const NavPolygonGraph& graph = detour_->graph;
  const uint32_t from = graph.IndexOf(startRef), goal = graph.IndexOf(endRef);
  if (from == NavPolygonGraph::NONE || goal == NavPolygonGraph::NONE) return false;
  dtPolyRef* polys = detour_->pathPolys.data();
  const CorridorResult found =
      detour_->search.Find(graph, detour_->portals, from, start, goal, end, GraphFilter(Filter(areaMask)), polys,
                           MAX_PATH_POLYS);
  if (found.count == 0) return false;
  corridor.polygons = polys;
  corridor.count = found.count;
  corridor.partial = !found.complete;
  corridor.end = end;
  if (corridor.partial) query->closestPointOnPoly(polys[found.count - 1], Ptr(end), Ptr(corridor.end), nullptr);
  return true;
}

bool NavMeshData::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  path.status = NavMeshPathStatus::PathInvalid;
  Vector3 start, end;
  const Vector3 extents = PlacementExtents();
  const NavPolyRef startRef = FindNearestPolygon(from, extents, areaMask, start);
  const NavPolyRef endRef = startRef ? FindNearestPolygon(to, extents, areaMask, end) : 0;
  NavCorridor corridor;
  if (!FindCorridor(startRef, start, endRef, end, areaMask, corridor)) return false;

  const Vector3* corners = detour_->straightPath.data();
  const int cornerCount = StraightPath(detour_->graph, start, corridor.end, corridor.polygons, corridor.count,
                                       detour_->straightPath.data(), MAX_PATH_POLYS);
  path.corners.assign(corners, corners + cornerCount);
  path.status = corridor.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

NavObstacleRef NavMeshData::AddCylinderObstacle(const Vector3& base, float radius, float height) {
  dtTileCache* cache = detour_->tileCache.get();
  if (!cache || !IsFinite(base) || !(radius > 0) || !(height > 0)) return 0;
  dtObstacleRef ref = 0;
  dtStatus status = cache->addObstacle(Ptr(base), radius, height, &ref);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {  // too many changes at once: apply those first
    UpdateCarving();
    status = cache->addObstacle(Ptr(base), radius, height, &ref);
  }
  if (dtStatusFailed(status)) return 0;
  detour_->carvingPending = true;
  return ref;
}

NavObstacleRef NavMeshData::AddBoxObstacle(const Vector3& center, const Vector3& halfExtents, float yawDegrees) {
  dtTileCache* cache = detour_->tileCache.get();
  if (!cache || !IsFinite(center) || !IsFinite(halfExtents) || !std::isfinite(yawDegrees)) return 0;
  dtObstacleRef ref = 0;
  const float yaw = yawDegrees * kDeg2Rad;
  dtStatus status = cache->addBoxObstacle(Ptr(center), Ptr(halfExtents), yaw, &ref);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    UpdateCarving();
    status = cache->addBoxObstacle(Ptr(center), Ptr(halfExtents), yaw, &ref);
  }
  if (dtStatusFailed(status)) return 0;
  detour_->carvingPending = true;
  return ref;
}

void NavMeshData::RemoveObstacle(NavObstacleRef obstacle) {
  dtTileCache* cache = detour_->tileCache.get();
  if (!cache || !obstacle || !cache->getObstacleByRef(obstacle)) return;
  dtStatus status = cache->removeObstacle(obstacle);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    UpdateCarving();
    status = cache->removeObstacle(obstacle);
  }
  if (dtStatusSucceed(status)) detour_->carvingPending = true;
}

bool NavMeshData::UpdateCarving() {
  if (!detour_->carvingPending) return false;
  detour_->carvingPending = false;
  // One call rebuilds one tile; run them all now so that queries and agents of this frame
  // already see the new holes.
  bool upToDate = false;
  for (int pass = 0; pass < MAX_CARVING_PASSES && !upToDate; ++pass) {
    if (dtStatusFailed(detour_->tileCache->update(0, detour_->mesh.get(), &upToDate))) break;
  }
  detour_->Reindex();
  return true;
}

}  // namespace engine
