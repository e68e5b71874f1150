/*
 * Gathers a mesh's ground polygons with their bounds, then files each under every plan cell those
 * bounds reach. The joint bounds of all entries come first, since they fix the origin, the cell
 * counts and the lattice that CellX, CellZ and Quantized read while filing. Entries hold pointers
 * into the mesh's tiles, so the grid is good only while those tiles stay in place.
 */
#include "engine/nav/nav_polygon_grid.h"

#include <cfloat>

#include "engine/nav/nav_file_by_key.h"

namespace engine::nav_detail {

namespace {

Vector3 ToVector3(const float* v) { return Vector3(v[0], v[1], v[2]); }

template <class Each>
void ForEachGroundPolygon(const dtNavMesh& mesh, Each&& each) {
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_GROUND) each(*tile, poly, base | static_cast<dtPolyRef>(p));
    }
  }
}

}  // namespace

void PolygonBounds(const dtMeshTile& tile, const dtPoly& poly, Vector3& min, Vector3& max) {
  min = Vector3(FLT_MAX);
  max = Vector3(-FLT_MAX);
  auto grow = [&](const float* v) {
    min = glm::min(min, ToVector3(v));
    max = glm::max(max, ToVector3(v));
  };
  for (int j = 0; j < poly.vertCount; ++j) grow(&tile.verts[poly.verts[j] * 3]);
  // The detail mesh is found by the polygon's place in its tile, so `poly` must refer into
  // `tile.polys`; a copy would give a meaningless index.
  const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
  for (int j = 0; j < detail.vertCount; ++j) grow(&tile.detailVerts[(detail.vertBase + static_cast<unsigned>(j)) * 3]);
}

void NavPolygonGrid::Build(const dtNavMesh& mesh, const NavPolygonGraph& graph) {
  polygons_.clear();
  filed_.clear();
  Vector3 min(FLT_MAX), max(-FLT_MAX);
  ForEachGroundPolygon(mesh, [&](const dtMeshTile& tile, const dtPoly& poly, dtPolyRef ref) {
    Entry e{&tile, &poly, ref, graph.IndexOf(ref), Vector3(0), Vector3(0)};
    PolygonBounds(tile, poly, e.min, e.max);
    min = glm::min(min, e.min);
    max = glm::max(max, e.max);
    polygons_.push_back(e);
  });
  // Without ground polygons the joint bounds are still inverted and give no size; zero width and
  // depth leave Query no cell to read.
  if (polygons_.empty()) {
    width_ = depth_ = 0;
    cellStart_.assign(1, 0);
    return;
  }
  originX_ = min.x;
  originZ_ = min.z;
  // The extra cell takes in the far border: an extent of 6 gives 2 + 1 = 3 cells, and its end
  // falls in cell 2.
  width_ = static_cast<int>(std::floor((max.x - min.x) / CELL_SIZE)) + 1;
  depth_ = static_cast<int>(std::floor((max.z - min.z) / CELL_SIZE)) + 1;
  latticeOrigin_ = min;
  const float span = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
  // The longest side sets one scale for all axes: a span of 100 gives 655.35 steps per unit.
  latticeScale_ = span > 0 ? LATTICE_STEPS / span : 1.0f;

  auto forEachCell = [&](const Entry& e, auto&& use) {
    for (int z = CellZ(e.min.z); z <= CellZ(e.max.z); ++z) {
      for (int x = CellX(e.min.x); x <= CellX(e.max.x); ++x) {
        use(static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x));
      }
    }
  };
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
  FileByKey<Filed>(cells, [&](auto&& file) {
    for (uint32_t p = 0; p < polygons_.size(); ++p) {
      Filed f = Quantized(polygons_[p].min, polygons_[p].max);
      f.polygon = p;
      forEachCell(polygons_[p], [&](size_t cell) { file(cell, f); });
    }
  }, cellStart_, filed_);
}

}  // namespace engine::nav_detail
