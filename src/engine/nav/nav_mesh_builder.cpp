/*
 * Turns triangles and build settings into a tiled navigation mesh, using Recast to find the floor
 * and Detour's tile cache to build polygons from it. Build checks the settings, lets Bake prepare
 * the geometry, gets compressed layers tile by tile and has them assembled into the mesh, its
 * portal table and its query. Layers of earlier bakes stay in a process-wide store, and a bake
 * with equal input copies them instead of rasterising again. Prepare must run before tiles are
 * rasterised or layers assembled, because both read the bounds and configuration it fills in.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/nav/nav_detour.h"

namespace engine {

namespace {

using namespace nav_detail;

// Recast and Detour objects must go back through their own free functions. With these deleters in
// a unique_ptr, every early return below still releases them.
struct FreeHeightfield {
  void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
};
struct FreeCompactHeightfield {
  void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
};
struct FreeLayerSet {
  void operator()(rcHeightfieldLayerSet* s) const { rcFreeHeightfieldLayerSet(s); }
};
struct FreeDetourData {
  void operator()(unsigned char* data) const { dtFree(data); }
};
using LayerData = std::unique_ptr<unsigned char, FreeDetourData>;

// One compressed layer of one tile. It owns its bytes until the tile cache accepts them.
struct TileLayer {
  LayerData data;
  int size = 0;
};

// What the rasterising of one bake gave, and what it was given.
struct RasterisedTiles {
  // A full copy, compared value by value on lookup, so only identical input finds these layers.
  NavGeometry geometry;
  NavMeshBuildSettings settings;
  std::vector<std::vector<unsigned char>> layers;
  size_t bytes = 0;
};

// Enough for every level of the game several times over; the oldest go first.
constexpr size_t MAX_KEPT_TILE_BYTES = size_t{64} << 20;

// Beyond this a level is not a level but broken input (a stray vertex far away).
constexpr int MAX_TILES_PER_AXIS = 256;
// How far, in cells, a simplified outline may stray from the raw cell border.
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;

// Smallest power of two that is at least `v`: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Exact for powers of two, such as 8 giving 3; other values round up.
int Log2(int pow2) {
  int bits = 0;
  while ((1 << bits) < pow2) ++bits;
  return bits;
}

// Heights are rounded up to whole cells above the heightfield's floor. With the floor on the
// cell grid (plus a hair, against rounding), surfaces at round heights (a floor at 0, a storey
// at 3) land exactly on the mesh instead of up to a cell above it.
float GridFloor(float y, float cellHeight) { return (std::floor(y / cellHeight) - 1) * cellHeight + 0.01f * cellHeight; }

// Cells added around a tile so that erosion sees the neighbouring geometry and does not treat the
// tile seam as a wall. A radius of 0.5 with cells of 0.2 is 2.5 cells, rounded up to 3, plus 3
// makes 6.
int BorderCells(const NavMeshBuildSettings& s) { return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3; }

// The bake of one level: the geometry prepared once, then rasterised tile by tile.
class Bake {
 public:
  Bake(const NavGeometry& geometry, const NavMeshBuildSettings& settings) : geometry_(geometry), settings_(settings) {}

  bool Prepare(std::string& error);
  void RasterizeTile(int tx, int tz, std::vector<TileLayer>& out);
  std::unique_ptr<NavMeshData::Detour> Assemble(std::vector<TileLayer>& layers, std::string& error);

  int tilesX() const { return tilesX_; }
  int tilesZ() const { return tilesZ_; }

 private:
  void MarkTriangleAreas();
  bool TileTouchesWalkable(const float* bmin, const float* bmax) const;

  // Both are references, so the caller's geometry and settings must outlive the bake.
  const NavGeometry& geometry_;
  const NavMeshBuildSettings& settings_;
  rcConfig config_{};
  Vector3 min_{0}, max_{0};
  int tilesX_ = 0, tilesZ_ = 0;
  // One entry per triangle, in the order of the geometry's indices.
  std::vector<unsigned char> areas_;
  std::vector<float> triangleBounds_;  // min x, min z, max x, max z per triangle
  nav_detail::PlainCompressor compressor_;
};

// Expects geometry with at least one triangle; Build skips it for an empty one. On false, `error`
// says why and the bake must not go on.
bool Bake::Prepare(std::string& error) {
  // Comes first because the extents below are converted to int, which is undefined for NaN or
  // infinity.
  if (!geometry_.IsFinite()) {
    error = "the geometry has a vertex that is not a finite number";
    return false;
  }
  geometry_.Bounds(min_, max_);
  const NavMeshBuildSettings& s = settings_;
  const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  // At least one tile, since geometry that is flat along an axis, such as a single upright wall,
  // has no extent there. With tiles of 9.6 m, a 50 m level needs 5.2, so 6.
  tilesX_ = std::max(1, static_cast<int>(std::ceil((max_.x - min_.x) / tileWorld)));
  tilesZ_ = std::max(1, static_cast<int>(std::ceil((max_.z - min_.z) / tileWorld)));
  // The vertical limit is there because a Recast span stores its heights in a fixed number of
  // bits.
  if (tilesX_ > MAX_TILES_PER_AXIS || tilesZ_ > MAX_TILES_PER_AXIS ||
      (max_.y - min_.y) / s.cellHeight > static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    error = "the geometry spans " + std::to_string(max_.x - min_.x) + " x " + std::to_string(max_.y - min_.y) + " x " +
            std::to_string(max_.z - min_.z) + " m, too large to bake";
    return false;
  }

  const int border = BorderCells(s);
  config_.cs = s.cellSize;
  config_.ch = s.cellHeight;
  config_.walkableSlopeAngle = s.maxSlope;
  // Each size rounds to the strict side, so the agent never gets less room than it asked for. With
  // cells 0.3 high, a height of 2 becomes 7 cells and a climb of 0.4 becomes 1.
  config_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config_.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  config_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  config_.tileSize = s.tileSize;
  config_.borderSize = border;
  // Both are counts of ground cells, along x and z; `height` here is not vertical.
  config_.width = s.tileSize + 2 * border;
  config_.height = s.tileSize + 2 * border;
  MarkTriangleAreas();
  return true;
}

// Walkable triangles that face up within the slope limit become floor; the rest only block.
void Bake::MarkTriangleAreas() {
  // The y of a unit normal is the cosine of its tilt. A limit of 45 degrees gives about 0.707, so
  // a 30 degree ramp (0.866) passes, while a face wound to point down has a negative y and fails.
  const float minUp = std::cos(settings_.maxSlope * kDeg2Rad);
  const std::vector<float>& v = geometry_.vertices();
  const std::vector<int>& idx = geometry_.indices();
  const int count = geometry_.TriangleCount();
  areas_.assign(static_cast<size_t>(count), RC_NULL_AREA);
  triangleBounds_.resize(static_cast<size_t>(count) * 4);
  for (int t = 0; t < count; ++t) {
    const Vector3 a = ToVector(&v[static_cast<size_t>(idx[3 * t]) * 3]);
    const Vector3 b = ToVector(&v[static_cast<size_t>(idx[3 * t + 1]) * 3]);
    const Vector3 c = ToVector(&v[static_cast<size_t>(idx[3 * t + 2]) * 3]);
    if (geometry_.IsWalkable(t) && Normalized(glm::cross(b - a, c - a)).y > minUp) areas_[t] = RC_WALKABLE_AREA;
    // Only x and z are kept, because a tile covers the full height of the level.
    float* bounds = &triangleBounds_[static_cast<size_t>(t) * 4];
    bounds[0] = std::min({a.x, b.x, c.x});
    bounds[1] = std::min({a.z, b.z, c.z});
    bounds[2] = std::max({a.x, b.x, c.x});
    bounds[3] = std::max({a.z, b.z, c.z});
  }
}

// Tests bounding boxes, not exact triangles, so it may say yes to a tile that ends up without
// floor. `b` holds only x and z, which is why its entries 1 and 3 meet index 2 of the tile's
// bounds.
bool Bake::TileTouchesWalkable(const float* bmin, const float* bmax) const {
  for (size_t t = 0; t < areas_.size(); ++t) {
    const float* b = &triangleBounds_[t * 4];
    if (areas_[t] == RC_WALKABLE_AREA && b[0] <= bmax[0] && b[2] >= bmin[0] && b[1] <= bmax[2] && b[3] >= bmin[2]) {
      return true;
    }
  }
  return false;
}

// Appends the layers of one tile to `out`, which may be none. A tile where a Recast step fails
// adds nothing, and the bake goes on with the others.
void Bake::RasterizeTile(int tx, int tz, std::vector<TileLayer>& out) {
  rcConfig c = config_;
  const float tileWorld = static_cast<float>(c.tileSize) * c.cs;
  const float borderWorld = static_cast<float>(c.borderSize) * c.cs;
  // The tile's own area widened by the border on both sides. With 48 cells of 0.2 and a border of
  // 6, tile 1 runs from 8.4 to 20.4 m past the minimum, which is the 60 cells of `c.width`.
  c.bmin[0] = min_.x + static_cast<float>(tx) * tileWorld - borderWorld;
  c.bmin[1] = GridFloor(min_.y, c.ch);
  c.bmin[2] = min_.z + static_cast<float>(tz) * tileWorld - borderWorld;
  c.bmax[0] = min_.x + static_cast<float>(tx + 1) * tileWorld + borderWorld;
  c.bmax[1] = max_.y + c.ch;
  c.bmax[2] = min_.z + static_cast<float>(tz + 1) * tileWorld + borderWorld;
  // Without floor there is nothing to stand on, so the costly steps are skipped.
  if (!TileTouchesWalkable(c.bmin, c.bmax)) return;

  // False turns off Recast's logging and timers.
  rcContext context(false);
  std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return;
  const std::vector<float>& v = geometry_.vertices();
  const std::vector<int>& idx = geometry_.indices();
  // Unwalkable triangles are rasterised too, since they are what cuts holes in the floor.
  for (size_t t = 0; t < areas_.size(); ++t) {
    const float* b = &triangleBounds_[t * 4];
    if (b[0] > c.bmax[0] || b[2] < c.bmin[0] || b[1] > c.bmax[2] || b[3] < c.bmin[2]) continue;
    rcRasterizeTriangle(&context, &v[static_cast<size_t>(idx[3 * t]) * 3], &v[static_cast<size_t>(idx[3 * t + 1]) * 3],
                        &v[static_cast<size_t>(idx[3 * t + 2]) * 3], areas_[t], *solid, c.walkableClimb);
  }
  // No filter for low obstacles (an unwalkable box is never stepped onto, however low) and none
  // for ledges: the erosion below already keeps the agent radius from every drop, and the ledge
  // filter would take one more cell there than at walls.
  rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, FreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact)) return;
  // The compact field holds all that the next steps need, so the solid one is freed early to keep
  // peak memory down.
  solid.reset();
  // Shrinks the floor by the agent radius, so that the agent's centre can go anywhere on the mesh.
  // It runs before the split into layers, so their areas are already shrunk.
  if (!rcErodeWalkableArea(&context, c.walkableRadius, *compact)) return;
  std::unique_ptr<rcHeightfieldLayerSet, FreeLayerSet> layers(rcAllocHeightfieldLayerSet());
  // A layer has one height per cell, so floors above each other, like a bridge over a road, go to
  // separate layers. The border is cropped off here, having served the erosion.
  if (!layers || !rcBuildHeightfieldLayers(&context, *compact, c.borderSize, c.walkableHeight, *layers)) return;

  for (int i = 0; i < layers->nlayers; ++i) {
    const rcHeightfieldLayer& layer = layers->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    // Detour calls the second ground axis y; in the world it is z.
    header.ty = tz;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    // Fits a byte because CheckSettings keeps even the tile with its borders within 255 cells.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    // What packs the layer here must match what `detour->compressor` unpacks when the tile cache
    // builds the tile.
    if (dtStatusFailed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
      continue;
    }
    out.push_back({LayerData(data), size});
  }
}

// Hands the layers over to a new tile cache and builds the mesh from them. Returns null with
// `error` set on failure; without layers the result carries the settings but no mesh, which is not
// an error.
std::unique_ptr<NavMeshData::Detour> Bake::Assemble(std::vector<TileLayer>& layers, std::string& error) {
  auto detour = std::make_unique<NavMeshData::Detour>();
  detour->settings = settings_;
  if (layers.empty()) return detour;
  // A cell of margin, since surfaces snap to whole cells and can end up slightly outside the
  // vertices.
  detour->boundsMin = min_ - Vector3(config_.cs, config_.ch, config_.cs);
  detour->boundsMax = max_ + Vector3(config_.cs, config_.ch, config_.cs);

  // Counts layers, not grid squares, because each layer becomes a mesh tile of its own. Five
  // layers give 8 tiles and 3 bits; more than 16384 need over 14 bits and are refused.
  const int tileCount = NextPow2(static_cast<int>(layers.size()));
  const int tileBits = Log2(tileCount);
  if (tileBits > 14) {
    error = "the level needs " + std::to_string(layers.size()) + " mesh tiles, more than a mesh can address";
    return nullptr;
  }
  dtTileCacheParams cacheParams{};
  std::copy(&min_.x, &min_.x + 3, cacheParams.orig);
  cacheParams.cs = config_.cs;
  cacheParams.ch = config_.ch;
  cacheParams.width = config_.tileSize;
  cacheParams.height = config_.tileSize;
  // The tile cache takes agent sizes in world units, unlike `config_`, which holds them in cells.
  cacheParams.walkableHeight = settings_.agentHeight;
  cacheParams.walkableRadius = settings_.agentRadius;
  cacheParams.walkableClimb = settings_.maxClimb;
  cacheParams.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
  cacheParams.maxTiles = tileCount;
  cacheParams.maxObstacles = settings_.maxObstacles;
  detour->tileCache.reset(dtAllocTileCache());
  // The cache keeps pointers to these three helpers, so they live in the same Detour object as the
  // cache itself.
  if (!detour->tileCache ||
      dtStatusFailed(detour->tileCache->init(&cacheParams, &detour->allocator, &detour->compressor, &detour->process))) {
    error = "the tile cache could not be set up";
    return nullptr;
  }

  dtNavMeshParams meshParams{};
  std::copy(&min_.x, &min_.x + 3, meshParams.orig);
  meshParams.tileWidth = static_cast<float>(config_.tileSize) * config_.cs;
  meshParams.tileHeight = meshParams.tileWidth;
  meshParams.maxTiles = tileCount;
  // Tile and polygon bits share 22. With 3 tile bits a tile may have 4096 polygons, the cap; with
  // 14 only 8 bits remain, which is 256.
  meshParams.maxPolys = 1 << std::min(12, 22 - tileBits);  // 32-bit references keep 10 bits of salt
  detour->mesh.reset(dtAllocNavMesh());
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(&meshParams))) {
    error = "the navigation mesh could not be set up";
    return nullptr;
  }

  for (TileLayer& layer : layers) {
    // Ownership passes only on success, so the pointer is released only then. Releasing it earlier
    // would leak a refused layer, and not at all would free an accepted one twice.
    if (dtStatusSucceed(detour->tileCache->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      layer.data.release();  // the tile cache owns it now
    }
  }
  // Starts once the cache has been given all layers. One call builds each layer stored at that
  // grid square.
  for (int tz = 0; tz < tilesZ_; ++tz) {
    for (int tx = 0; tx < tilesX_; ++tx) detour->tileCache->buildNavMeshTilesAt(tx, tz, detour->mesh.get());
  }
  detour->Reindex();
  // Loading can afford the whole table; after a carve, rows are filled as searches need them.
  detour->portals.FillAllRows();
  // The query keeps a pointer to the mesh, so it is set up last and must not outlive it.
  detour->query.reset(dtAllocNavMeshQuery());
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), MAX_QUERY_NODES))) {
    error = "the navigation query could not be set up";
    return nullptr;
  }
  return detour;
}

}  // namespace

// Returns the first problem found as a message, or an empty string when the settings can be baked.
// Cell sizes are checked first because later checks divide by them.
std::string NavMeshBuilder::CheckSettings(const NavMeshBuildSettings& s) {
  auto inRange = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  if (!inRange(s.cellSize, 0.01f, 10) || !inRange(s.cellHeight, 0.01f, 10)) return "cell sizes must lie in 0.01..10";
  if (!inRange(s.agentRadius, 0, 50) || !inRange(s.agentHeight, 0.01f, 100) || !inRange(s.maxClimb, 0, 100)) {
    return "agent radius, height and climb must be positive and sensible";
  }
  if (!inRange(s.maxSlope, 0, 89.9f)) return "maxSlope must lie in 0..90 degrees";
  // Recast needs at least 3 cells of walkable height. An agent of 0.5 passes with cells of 0.2
  // (2.5 rounds up to 3), one of 0.4 does not.
  if (std::ceil(s.agentHeight / s.cellHeight) < 3) return "agentHeight must be at least three cell heights";
  // With a border of 6 cells, a tile may have up to 243.
  if (s.tileSize < 8 || s.tileSize + 2 * BorderCells(s) > 255) {
    return "tileSize must lie in 8.." + std::to_string(255 - 2 * BorderCells(s)) + " cells for this agent radius";
  }
  if (s.maxObstacles < 1 || s.maxObstacles > 4096) return "maxObstacles must lie in 1..4096";
  return {};
}

namespace {

// Created on first use and shared by every bake in the process. It has no lock, so bakes must run
// one at a time.
std::deque<RasterisedTiles>& keptTiles() {
  static std::deque<RasterisedTiles> kept;
  return kept;
}

// The pointer is good only until the store next changes, so copy from it at once.
const RasterisedTiles* FindKeptTiles(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
  for (const RasterisedTiles& kept : keptTiles()) {
    // The small settings are compared first, which spares most mismatches the walk through all
    // vertices.
    if (kept.settings == settings && kept.geometry == geometry) return &kept;
  }
  return nullptr;
}

// Copies the bytes, because the originals are about to be given to a tile cache.
void KeepTiles(const NavGeometry& geometry, const NavMeshBuildSettings& settings, const std::vector<TileLayer>& layers) {
  RasterisedTiles tiles{geometry, settings, {}, 0};
  for (const TileLayer& layer : layers) {
    tiles.layers.emplace_back(layer.data.get(), layer.data.get() + layer.size);
    tiles.bytes += static_cast<size_t>(layer.size);
  }
  std::deque<RasterisedTiles>& kept = keptTiles();
  size_t total = tiles.bytes;
  for (const RasterisedTiles& k : kept) total += k.bytes;
  // The total already includes the newcomer. With 30 and 30 MB kept, 10 more make 70, so the
  // oldest goes and 40 remain. A bake over the limit on its own empties the store and is not kept.
  while (!kept.empty() && total > MAX_KEPT_TILE_BYTES) {
    total -= kept.front().bytes;
    kept.pop_front();
  }
  if (total <= MAX_KEPT_TILE_BYTES) kept.push_back(std::move(tiles));
}

// The tile cache takes its layers in memory of Detour's allocator, and frees them itself.
std::vector<TileLayer> CopyLayers(const RasterisedTiles& tiles) {
  std::vector<TileLayer> layers;
  for (const std::vector<unsigned char>& bytes : tiles.layers) {
    LayerData data(static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM)));
    if (!data) continue;
    std::copy(bytes.begin(), bytes.end(), data.get());
    layers.push_back({std::move(data), static_cast<int>(bytes.size())});
  }
  return layers;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                                   std::string& error) {
  // Also clears any old text, so `error` is empty after a successful build.
  error = CheckSettings(settings);
  if (!error.empty()) return nullptr;
  Bake bake(geometry, settings);
  std::vector<TileLayer> layers;
  if (!geometry.IsEmpty()) {
    // Needed even when kept tiles are found, because Assemble reads the bounds and configuration
    // set here.
    if (!bake.Prepare(error)) return nullptr;
    if (const RasterisedTiles* kept = FindKeptTiles(geometry, settings)) {
      layers = CopyLayers(*kept);
    } else {
      for (int tz = 0; tz < bake.tilesZ(); ++tz) {
        for (int tx = 0; tx < bake.tilesX(); ++tx) bake.RasterizeTile(tx, tz, layers);
      }
      // Must come before Assemble, which empties the layers it hands over.
      KeepTiles(geometry, settings, layers);
    }
  }
  std::unique_ptr<NavMeshData::Detour> detour = bake.Assemble(layers, error);
  if (!detour) return nullptr;
  return std::unique_ptr<NavMeshData>(new NavMeshData(std::move(detour)));
}

}  // namespace engine
