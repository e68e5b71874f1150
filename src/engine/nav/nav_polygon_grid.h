#pragma once
// Inside the navigation layer only: the polygons of a mesh filed by where they lie in plan, in
// square cells, so that looking up the polygons near a point (an agent's feet, the start of a
// mesh ray, a sample) reads one or a few short lists instead of walking the tiles' trees.
// Polygons are referred to by their tile and index, so the grid must be rebuilt whenever tiles
// change (after a bake and after carving).

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine::nav_detail {

// Bounds of a polygon's outline and of the detail points that shape its surface.
void PolygonBounds(const dtMeshTile& tile, const dtPoly& poly, Vector3& min, Vector3& max);

class NavPolygonGrid {
 public:
  struct Entry {
    const dtMeshTile* tile;
    const dtPoly* poly;
    dtPolyRef ref;
    Vector3 min, max;  // bounds of the polygon's surface
  };

  // Side of a cell: about the largest box the look-ups ask for, so a query reads at most 3 x 3.
  static constexpr float CELL_SIZE = 1.0f;
  static constexpr int MAX_QUERY_CELLS = 9;

  void Build(const dtNavMesh& mesh);

  // Calls visit(entry) for every ground polygon whose bounds overlap the box from `min` to `max`
  // (a polygon across several cells may come more than once). False, with nothing visited,
  // when the box covers more than MAX_QUERY_CELLS cells: ask the mesh itself then.
  template <class Visit>
  bool Query(const Vector3& min, const Vector3& max, Visit&& visit) const {
    const int x0 = CellX(min.x), x1 = CellX(max.x), z0 = CellZ(min.z), z1 = CellZ(max.z);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > MAX_QUERY_CELLS) return false;
    for (int z = std::max(z0, 0); z <= std::min(z1, depth_ - 1); ++z) {
      for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
        const size_t cell = static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
          const Entry& e = entries_[i];
          // All six sides at once: one guess to miss instead of six.
          const bool overlaps = (e.min.x <= max.x) & (e.max.x >= min.x) & (e.min.y <= max.y) & (e.max.y >= min.y) &
                                (e.min.z <= max.z) & (e.max.z >= min.z);
          if (overlaps) visit(e);
        }
      }
    }
    return true;
  }

 private:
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
  std::vector<uint32_t> cellStart_ = std::vector<uint32_t>(1, 0);  // entries of cell i: [start[i], start[i+1])
  std::vector<Entry> entries_;
};

}  // namespace engine::nav_detail
