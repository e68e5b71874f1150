#pragma once
// Inside the navigation layer only: the Detour objects of a baked mesh and the small helpers
// that move vectors between the engine and Detour. Never included by game code.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_path_search.h"
#include "engine/nav/nav_polygon_graph.h"
#include "engine/nav/nav_portal_graph.h"
#include "engine/nav/nav_polygon_grid.h"

static_assert(sizeof(dtPolyRef) == sizeof(engine::NavPolyRef), "polygon references are 32-bit");

namespace engine::nav_detail {

inline const float* Ptr(const Vector3& v) { return &v.x; }
inline float* Ptr(Vector3& v) { return &v.x; }
inline Vector3 ToVector(const float* v) { return Vector3(v[0], v[1], v[2]); }

struct FreeNavMesh {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct FreeTileCache {
  void operator()(dtTileCache* t) const { dtFreeTileCache(t); }
};
struct FreeQuery {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Layers are small and short-lived; storing them plainly keeps the bake fast and simple.
struct PlainCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Turns the tile cache's walkable area into our area 0 with its mask bit, and asks for a
// bounding-volume tree per tile so that point look-ups do not scan every polygon.
struct AreaProcess final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = NAV_WALKABLE_AREA;
      polyFlags[i] = static_cast<unsigned short>(1u << polyAreas[i]);
    }
    params->buildBvTree = true;
  }
};

inline constexpr int MAX_PATH_POLYS = 256;
inline constexpr int MAX_QUERY_NODES = 2048;

}  // namespace engine::nav_detail

namespace engine {

struct NavMeshData::Detour {
  NavMeshBuildSettings settings;
  // The tile cache keeps pointers to these three: they are declared first so they go last.
  nav_detail::PlainCompressor compressor;
  dtTileCacheAlloc allocator;
  nav_detail::AreaProcess process;
  std::unique_ptr<dtNavMesh, nav_detail::FreeNavMesh> mesh;
  std::unique_ptr<dtTileCache, nav_detail::FreeTileCache> tileCache;
  std::unique_ptr<dtNavMeshQuery, nav_detail::FreeQuery> query;
  dtQueryFilter filter;
  Vector3 boundsMin{0}, boundsMax{0};  // around every polygon the mesh can have
  // Rebuilt whenever tiles change, by Reindex.
  nav_detail::NavPolygonGrid grid;
  nav_detail::NavPolygonGraph graph;
  nav_detail::NavPortalGraph portals;
  nav_detail::NavPathSearch search;
  bool carvingPending = false;
  uint64_t version = 1;  // grows with every rebuild of the look-ups
  // Scratch space of the path queries, sized once.
  std::vector<dtPolyRef> pathPolys = std::vector<dtPolyRef>(nav_detail::MAX_PATH_POLYS);
  std::vector<Vector3> straightPath = std::vector<Vector3>(nav_detail::MAX_PATH_POLYS);

  // After a bake or a carve: the look-ups that name polygons follow the new tiles.
  void Reindex() {
    ++version;
    graph.Build(*mesh);
    grid.Build(*mesh, graph);
    portals.Build(graph);
    search.Reset(portals);
  }
};

}  // namespace engine
