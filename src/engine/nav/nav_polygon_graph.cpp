#include "engine/nav/nav_polygon_graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::nav_detail {

namespace {

// Link sides of a tile-border link: the border at x (sides 0 and 4) runs along z, the one at z
// (sides 2 and 6) along x.
constexpr unsigned char INSIDE_TILE = 0xff;
constexpr float PORTAL_UNIT = 1.0f / 255.0f;
// Below this, a ray runs along an edge rather than across it.
constexpr float PARALLEL = 0.000001f;
// A polygon whose points all lie within this height of each other counts as level.
constexpr float LEVEL_TOLERANCE = 1e-4f;

Vector3 Vertex(const dtMeshTile& tile, unsigned short i) {
  const float* v = &tile.verts[i * 3];
  return Vector3(v[0], v[1], v[2]);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// Twice the signed area of (0, u, v) in plan, the sign telling on which side of u v lies.
float Perp(float ux, float uz, float vx, float vz) { return uz * vx - ux * vz; }

// The span [tmin, tmax] of the segment p0-p1 inside a convex outline, in plan, with the edge it
// leaves by (-1 when it ends inside); false when it misses the outline. The span only narrows
// from edge to edge, so it is found in full before it is judged (no guess per edge to miss).
bool ClipSegment(const Vector3& p0, const Vector3& p1, const Vector3* outline, int count, float& tmin, float& tmax,
                 int& leaveEdge) {
  tmin = 0;
  tmax = 1;
  leaveEdge = -1;
  const float dirX = p1.x - p0.x, dirZ = p1.z - p0.z;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float edgeX = outline[i].x - outline[j].x, edgeZ = outline[i].z - outline[j].z;
    const float n = Perp(edgeX, edgeZ, p0.x - outline[j].x, p0.z - outline[j].z);
    const float d = Perp(dirX, dirZ, edgeX, edgeZ);
    const bool parallel = std::fabs(d) < PARALLEL;
    if (parallel && n < 0) return false;  // runs along the edge, outside it
    const float t = n / d;
    const bool enters = !parallel && d < 0, leaves = !parallel && d >= 0;
    tmin = enters && t > tmin ? t : tmin;
    const bool sooner = leaves && t < tmax;
    tmax = sooner ? t : tmax;
    leaveEdge = sooner ? j : leaveEdge;
  }
  return tmin <= tmax;
}

Vector3 EdgeNormal(const Vector3* outline, int count, int edge) {
  const Vector3& a = outline[edge];
  const Vector3& b = outline[edge + 1 < count ? edge + 1 : 0];
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float scale = 1.0f / std::sqrt(dz * dz + dx * dx);
  return Vector3(dz * scale, 0, -dx * scale);
}

}  // namespace

void NavPolygonGraph::Build(const dtNavMesh& mesh) {
  mesh_ = &mesh;
  tiles_.assign(static_cast<size_t>(mesh.getMaxTiles()), TileSlot{});
  polygons_.clear();
  refs_.clear();
  vertices_.clear();
  links_.clear();
  auto eachTile = [&](auto&& use) {
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
      const dtMeshTile* tile = mesh.getTile(t);
      if (tile && tile->header) use(static_cast<size_t>(t), *tile);
    }
  };
  // Polygons and outlines first, so that links can name their neighbours by index.
  eachTile([&](size_t t, const dtMeshTile& tile) {
    tiles_[t] = {static_cast<uint32_t>(polygons_.size()), tile.salt, static_cast<uint32_t>(tile.header->polyCount)};
    const dtPolyRef base = mesh.getPolyRefBase(&tile);
    for (int p = 0; p < tile.header->polyCount; ++p) {
      const dtPoly& poly = tile.polys[p];
      polygons_.push_back({static_cast<uint32_t>(vertices_.size()), 0, poly.vertCount, 0, poly.flags, LevelHeight(tile, poly)});
      refs_.push_back(base | static_cast<dtPolyRef>(p));
      for (int v = 0; v < poly.vertCount; ++v) vertices_.push_back(Vertex(tile, poly.verts[v]));
    }
  });
  eachTile([&](size_t t, const dtMeshTile& tile) {
    for (int p = 0; p < tile.header->polyCount; ++p) {
      const dtPoly& poly = tile.polys[p];
      Polygon& polygon = polygons_[tiles_[t].first + static_cast<uint32_t>(p)];
      polygon.firstLink = static_cast<uint32_t>(links_.size());
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      for (unsigned int i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
        const dtLink& link = tile.links[i];
        const uint32_t neighbour = IndexOf(link.ref);
        if (neighbour == NONE || polygons_[neighbour].vertexCount < 3) continue;
        if (link.edge >= poly.vertCount) continue;
        links_.push_back(MakeLink(tile, poly, link, neighbour));
        ++polygon.linkCount;
      }
    }
  });
}

float NavPolygonGraph::LevelHeight(const dtMeshTile& tile, const dtPoly& poly) {
  float low = INFINITY, high = -INFINITY;
  auto grow = [&](const float* v) {
    low = std::min(low, v[1]);
    high = std::max(high, v[1]);
  };
  for (int j = 0; j < poly.vertCount; ++j) grow(&tile.verts[poly.verts[j] * 3]);
  if (poly.getType() == DT_POLYTYPE_GROUND) {
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (int j = 0; j < detail.vertCount; ++j) grow(&tile.detailVerts[(detail.vertBase + static_cast<unsigned>(j)) * 3]);
  }
  return high - low <= LEVEL_TOLERANCE ? low : NAN;
}

NavPolygonGraph::Link NavPolygonGraph::MakeLink(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link,
                                                uint32_t neighbour) {
  Link out{};
  out.neighbour = neighbour;
  out.edge = link.edge;
  out.left = Vertex(tile, poly.verts[link.edge]);
  out.right = Vertex(tile, poly.verts[(link.edge + 1) % poly.vertCount]);
  const bool clipped = link.side != INSIDE_TILE && (link.bmin != 0 || link.bmax != 255);
  out.clip = Clip::None;
  if (clipped) {
    const float tmin = static_cast<float>(link.bmin) * PORTAL_UNIT, tmax = static_cast<float>(link.bmax) * PORTAL_UNIT;
    // The ray's test reads the limits off the whole edge, the same way.
    const bool alongZ = link.side == 0 || link.side == 4;
    const bool alongX = link.side == 2 || link.side == 6;
    const float from = alongZ ? out.left.z : out.left.x, to = alongZ ? out.right.z : out.right.x;
    out.clipMin = from + (to - from) * tmin;
    out.clipMax = from + (to - from) * tmax;
    if (out.clipMin > out.clipMax) std::swap(out.clipMin, out.clipMax);
    out.clip = alongZ ? Clip::AlongZ : alongX ? Clip::AlongX : Clip::Closed;
    const Vector3 a = out.left, b = out.right;
    out.left = Lerp(a, b, tmin);
    out.right = Lerp(a, b, tmax);
  }
  out.middle = Vector3((out.left.x + out.right.x) * 0.5f, (out.left.y + out.right.y) * 0.5f,
                       (out.left.z + out.right.z) * 0.5f);
  return out;
}

uint32_t NavPolygonGraph::IndexOf(dtPolyRef ref) const {
  if (!mesh_ || !ref) return NONE;
  unsigned int salt = 0, tile = 0, poly = 0;
  mesh_->decodePolyId(ref, salt, tile, poly);
  if (tile >= tiles_.size()) return NONE;
  const TileSlot& slot = tiles_[tile];
  if (slot.first == NONE || slot.salt != salt || poly >= slot.polygonCount) return NONE;
  return slot.first + poly;
}

const NavPolygonGraph::Link* NavPolygonGraph::LinkBetween(uint32_t from, uint32_t to) const {
  const Polygon& p = polygons_[from];
  const Link* links = Links(p);
  for (int i = 0; i < p.linkCount; ++i) {
    if (links[i].neighbour == to) return &links[i];
  }
  return nullptr;
}

const NavPolygonGraph::Link* NavPolygonGraph::ExitLink(const Polygon& p, int edge, float exitX, float exitZ,
                                                       PolygonFilter filter) const {
  const Link* links = Links(p);
  for (int i = 0; i < p.linkCount; ++i) {
    const Link& link = links[i];
    if (link.edge != edge || !filter.Passes(polygons_[link.neighbour].flags)) continue;
    switch (link.clip) {
      case Clip::None: return &link;
      case Clip::AlongZ:
        if (exitZ >= link.clipMin && exitZ <= link.clipMax) return &link;
        break;
      case Clip::AlongX:
        if (exitX >= link.clipMin && exitX <= link.clipMax) return &link;
        break;
      case Clip::Closed: break;
    }
  }
  return nullptr;
}

GraphRayHit NavPolygonGraph::Raycast(uint32_t start, const Vector3& from, const Vector3& to,
                                     PolygonFilter filter) const {
  GraphRayHit hit;
  hit.polygon = start;
  uint32_t current = start;
  // Each step enters a new polygon further along the ray; the cap only guards against a mesh
  // whose rounding would send the ray back and forth between two of them.
  for (size_t step = 0; step <= polygons_.size(); ++step) {
    const Polygon& p = polygons_[current];
    const Vector3* outline = Outline(p);
    float tmin = 0, tmax = 0;
    int leaveEdge = -1;
    // A ray that misses the polygon it was handed stops where the last one left it.
    if (!ClipSegment(from, to, outline, p.vertexCount, tmin, tmax, leaveEdge)) return hit;
    hit.polygon = current;
    hit.edge = leaveEdge;
    if (tmax > hit.t) hit.t = tmax;
    if (leaveEdge == -1) {
      hit.reachedEnd = true;
      return hit;
    }
    const Link* next = ExitLink(p, leaveEdge, from.x + (to.x - from.x) * tmax, from.z + (to.z - from.z) * tmax, filter);
    if (!next) {
      hit.normal = EdgeNormal(outline, p.vertexCount, leaveEdge);
      return hit;
    }
    current = next->neighbour;
  }
  return hit;
}

}  // namespace engine::nav_detail
