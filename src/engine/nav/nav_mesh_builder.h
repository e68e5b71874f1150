#pragma once
// Bakes a navigation mesh from level geometry. The mesh is tiled and kept in a tile cache, so
// obstacles can later carve holes into single tiles without a full bake. Floors above each
// other become separate layers of a tile: agents on one never stand on the other.
//
// The rasterised tiles of recent bakes are kept by exactly what they were baked from (geometry
// and settings): the level loop loads each level again and again, and rasterising is most of a
// bake. A level whose geometry changed in any way bakes afresh.

#include <memory>
#include <string>

#include "engine/nav/nav_geometry.h"

namespace engine {

class NavMeshData;

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;  // walls are kept this far from the walkable area
  float agentHeight = 2.0f;  // less head room than this is not walkable
  float maxClimb = 0.4f;     // steps up to this height are walked over
  float maxSlope = 45.0f;    // degrees; steeper walkable faces are walls
  float cellSize = 0.2f;     // horizontal voxel size
  float cellHeight = 0.1f;   // vertical voxel size
  // Cells along a tile's side: larger tiles make fewer polygons and faster paths, smaller ones
  // cheaper carving (a change rebuilds the tiles it touches).
  int tileSize = 96;
  int maxObstacles = 256;    // carving obstacles alive at once

  friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};

class NavMeshBuilder {
 public:
  // A mesh, empty when nothing in `geometry` is walkable; null with `error` set when the
  // settings or the geometry cannot be baked at all.
  static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                            std::string& error);
  // Why `settings` cannot be used, or empty when they can.
  static std::string CheckSettings(const NavMeshBuildSettings& settings);
};

}  // namespace engine
