#pragma once
// Inside the navigation layer only: the polygons of a mesh filed by where they lie in plan, in
// square cells, so that looking up the polygons near a point (an agent's feet, the start of a
// mesh ray, a sample) reads one or a few short lists instead of walking the tiles' trees.
// Polygons are referred to by their tile and index, so the grid must be rebuilt whenever tiles
// change (after a bake and after carving), after the polygon graph.

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/nav/nav_polygon_graph.h"

namespace engine::nav_detail {

// Bounds of a polygon's outline and of the detail points that shape its surface.
void PolygonBounds(const dtMeshTile& tile, const dtPoly& poly, Vector3& min, Vector3& max);

class NavPolygonGrid {
 public:
  struct Entry {
    const dtMeshTile* tile;
    const dtPoly* poly;
    dtPolyRef ref;
    uint32_t polygon;  // its index in the polygon graph
    Vector3 min, max;  // bounds of the polygon's surface
  };

  // Side of a cell: the small boxes most look-ups ask for (half a unit or so across) mostly fall
  // in one cell, whose list the rounded bounds keep quick to read, and boxes up to six across
  // (an agent's placement box, a sample's second try) still read at most 3 x 3 cells.
  static constexpr float CELL_SIZE = 3.0f;
  static constexpr int MAX_QUERY_CELLS = 9;

  // After the graph of the same tiles, whose polygon indices the entries carry.
  void Build(const dtNavMesh& mesh, const NavPolygonGraph& graph);

  // Calls visit(entry) for every ground polygon whose bounds overlap the box from `min` to `max`
  // (a polygon across several cells may come more than once). False, with nothing visited,
  // when the box covers more than MAX_QUERY_CELLS cells: ask the mesh itself then.
  template <class Visit>
  bool Query(const Vector3& min, const Vector3& max, Visit&& visit) const {
    const int x0 = CellX(min.x), x1 = CellX(max.x), z0 = CellZ(min.z), z1 = CellZ(max.z);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > MAX_QUERY_CELLS) return false;
    const Filed box = Quantized(min, max);
    for (int z = std::max(z0, 0); z <= std::min(z1, depth_ - 1); ++z) {
      for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
        const size_t cell = static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
          // The rounded boxes first, read from a short list; the polygon's own for those near.
          const Filed& f = filed_[i];
          if (!Overlap(f, box)) continue;
          const Entry& e = polygons_[f.polygon];
          const bool overlaps = (e.min.x <= max.x) & (e.max.x >= min.x) & (e.min.y <= max.y) & (e.max.y >= min.y) &
                                (e.min.z <= max.z) & (e.max.z >= min.z);
          if (overlaps) visit(e);
        }
      }
    }
    return true;
  }

 private:
  // A polygon as filed in a cell: its bounds rounded outwards to a fine lattice over the mesh,
  // in 16 bytes, so that a cell's list is read in few cache lines.
  struct Filed {
    uint16_t min[3], max[3];
    uint32_t polygon;  // index into polygons_
  };
  static bool Overlap(const Filed& a, const Filed& b) {
    // All six sides at once: one guess to miss instead of six.
    return (a.min[0] <= b.max[0]) & (a.max[0] >= b.min[0]) & (a.min[1] <= b.max[1]) & (a.max[1] >= b.min[1]) &
           (a.min[2] <= b.max[2]) & (a.max[2] >= b.min[2]);
  }
  // The box from `min` to `max` on the lattice, rounded outwards (and clamped to it).
  Filed Quantized(const Vector3& min, const Vector3& max) const {
    Filed f{};
    for (int a = 0; a < 3; ++a) {
      f.min[a] = OnLattice(std::floor((min[a] - latticeOrigin_[a]) * latticeScale_));
      f.max[a] = OnLattice(std::ceil((max[a] - latticeOrigin_[a]) * latticeScale_));
    }
    return f;
  }
  static uint16_t OnLattice(float steps) {
    if (!(steps > 0)) return 0;
    return steps < LATTICE_STEPS ? static_cast<uint16_t>(steps) : static_cast<uint16_t>(LATTICE_STEPS);
  }
  static constexpr float LATTICE_STEPS = 65535.0f;

  // Cells are counted from the grid's origin; far-off coordinates clamp to just outside the grid.
  int CellX(float x) const { return Cell(x - originX_, width_); }
  int CellZ(float z) const { return Cell(z - originZ_, depth_); }
  static int Cell(float offset, int count) {
    const float cell = std::floor(offset / CELL_SIZE);
    if (!(cell >= -1)) return -1;
    return cell > static_cast<float>(count) ? count : static_cast<int>(cell);
  }

  float originX_ = 0, originZ_ = 0;
  int width_ = 0, depth_ = 0;
  Vector3 latticeOrigin_{0};
  float latticeScale_ = 1;  // lattice steps per unit
  std::vector<uint32_t> cellStart_ = std::vector<uint32_t>(1, 0);  // filed entries of cell i: [start[i], start[i+1])
  std::vector<Filed> filed_;
  std::vector<Entry> polygons_;
};

}  // namespace engine::nav_detail
