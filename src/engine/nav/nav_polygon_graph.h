#pragma once
// Inside the navigation layer only: the polygons of a mesh as a compact graph for the hot
// queries (path searches, mesh rays, the straight path through a corridor). Polygons get dense
// indices; each keeps its flags and its outline in one run of vertices, each link its neighbour
// and its portal (the shared edge, clipped to the neighbour's part of it where the link crosses a
// tile border) with the portal's midpoint. The graph must be rebuilt whenever tiles change
// (after a bake and after carving), like the polygon grid. Our meshes have no off-mesh links;
// a polygon other than a ground one gets no links, so no search or ray enters it.

#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine::nav_detail {

// Which polygons a query may enter: those with a flag of `include` and none of `exclude`.
struct PolygonFilter {
  uint16_t include = 0xffff;
  uint16_t exclude = 0;
  bool Passes(uint16_t flags) const { return (flags & include) && !(flags & exclude); }
};

// Where a mesh ray ended: `polygon` is the last one it entered; `edge` the edge of it that
// stopped it, or -1 when it reached its end; `t` its share of the way to that point.
struct GraphRayHit {
  uint32_t polygon = 0;
  int edge = -1;
  float t = 0;
  bool reachedEnd = false;
  Vector3 normal{0};  // of the blocking edge, in plan; zero when it did not stop at an edge
};

class NavPolygonGraph {
 public:
  static constexpr uint32_t NONE = 0xffffffffu;

  struct Polygon {
    uint32_t firstVertex;
    uint32_t firstLink;
    uint8_t vertexCount;
    uint8_t linkCount;
    uint16_t flags;
    float levelHeight;  // the height of a level polygon (outline and surface alike); NaN when it slopes
  };
  // A ray crossing a tile border passes only where the neighbour's part of the edge lies: within
  // [clipMin, clipMax] along x or z.
  enum class Clip : uint8_t { None, AlongX, AlongZ, Closed };
  struct Link {
    uint32_t neighbour;
    uint8_t edge;
    Clip clip;
    float clipMin, clipMax;
    Vector3 left, right, middle;  // the portal, as seen from the polygon that owns the link
  };

  void Build(const dtNavMesh& mesh);

  // The dense index of polygon `ref`; NONE when it does not resolve (stale or removed).
  uint32_t IndexOf(dtPolyRef ref) const;
  dtPolyRef RefOf(uint32_t polygon) const { return refs_[polygon]; }
  int Size() const { return static_cast<int>(polygons_.size()); }

  const Polygon& polygon(uint32_t index) const { return polygons_[index]; }
  const Vector3* Outline(const Polygon& p) const { return vertices_.data() + p.firstVertex; }
  const Link* Links(const Polygon& p) const { return links_.data() + p.firstLink; }
  // Links have dense indices too, those of a polygon in one run from its `firstLink`.
  const Link& link(uint32_t index) const { return links_[index]; }
  int LinkCount() const { return static_cast<int>(links_.size()); }
  // The link from `from` to `to`; null when they do not share an edge.
  const Link* LinkBetween(uint32_t from, uint32_t to) const;

  // Walks a ray in plan from `from` (on polygon `start`) towards `to`, polygon by polygon,
  // leaving each by the edge the ray crosses; stopped by an edge with no neighbour the filter
  // lets in.
  GraphRayHit Raycast(uint32_t start, const Vector3& from, const Vector3& to, PolygonFilter filter) const;

 private:
  struct TileSlot {
    uint32_t first = NONE;  // dense index of the tile's polygon 0
    uint32_t salt = 0;
    uint32_t polygonCount = 0;
  };
  static float LevelHeight(const dtMeshTile& tile, const dtPoly& poly);
  Link MakeLink(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, uint32_t neighbour);
  const Link* ExitLink(const Polygon& p, int edge, float exitX, float exitZ, PolygonFilter filter) const;

  const dtNavMesh* mesh_ = nullptr;  // only to decode references
  std::vector<TileSlot> tiles_;
  std::vector<Polygon> polygons_;
  std::vector<dtPolyRef> refs_;
  std::vector<Vector3> vertices_;
  std::vector<Link> links_;
};

}  // namespace engine::nav_detail
