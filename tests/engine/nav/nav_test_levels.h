#pragma once
// Small levels for the navigation tests, built in code so each test shows its geometry.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_data.h"

namespace nav_test {

using engine::Matrix4;
using engine::NavGeometry;
using engine::Vector3;

inline void AddBox(NavGeometry& g, Vector3 center, Vector3 size, bool walkable, float rollDegrees = 0) {
  Matrix4 m = glm::translate(Matrix4(1), center);
  m = glm::rotate(m, rollDegrees * engine::kDeg2Rad, Vector3(0, 0, 1));
  g.AddBox(m, Vector3(0), size, walkable);
}

// A 20 x 20 floor whose top is at y = 0, centred on the origin.
inline void AddFloor(NavGeometry& g) { AddBox(g, {0, -0.25f, 0}, {20, 0.5f, 20}, true); }

// The floor split by a wall along x = 0 with one gap, at z in [6, 8].
inline NavGeometry WallWithGap() {
  NavGeometry g;
  AddFloor(g);
  AddBox(g, {0, 1, -2}, {0.4f, 2, 16}, false);  // z in [-10, 6]
  AddBox(g, {0, 1, 9}, {0.4f, 2, 2}, false);    // z in [8, 10]
  return g;
}

// The floor split by a wall along x = 0 with a near gap (z in [-1, 1]) and a far one (z in [6, 8]).
inline NavGeometry WallWithTwoGaps() {
  NavGeometry g;
  AddFloor(g);
  AddBox(g, {0, 1, -5.5f}, {0.4f, 2, 9}, false);  // z in [-10, -1]
  AddBox(g, {0, 1, 3.5f}, {0.4f, 2, 5}, false);   // z in [1, 6]
  AddBox(g, {0, 1, 9}, {0.4f, 2, 2}, false);      // z in [8, 10]
  return g;
}

// A ground floor (top y = 0, x in [-15, 15], z in [-10, 10]) under an upper floor (top y = 3,
// x in [0, 10]) reached by one ramp from x = -8 up to x = 0 along z in [-10, -6].
inline NavGeometry TwoFloors() {
  NavGeometry g;
  AddBox(g, {0, -0.25f, 0}, {30, 0.5f, 20}, true);
  AddBox(g, {5, 2.9f, 0}, {10, 0.2f, 20}, true);
  const float rise = 3, run = 8, thickness = 0.2f;
  const float angle = std::atan2(rise, run);
  const Vector3 topCenter(-run / 2, rise / 2, -8);
  const Vector3 normal(-std::sin(angle), std::cos(angle), 0);
  AddBox(g, topCenter - normal * (thickness / 2), {std::hypot(rise, run), thickness, 4}, true, angle * engine::kRad2Deg);
  return g;
}

inline float PathLength(const engine::NavMeshPath& path) {
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += engine::Distance(path.corners[i - 1], path.corners[i]);
  return length;
}

inline std::unique_ptr<engine::NavMeshData> Bake(const NavGeometry& g, const engine::NavMeshBuildSettings& s = {}) {
  std::string error;
  auto mesh = engine::NavMeshBuilder::Build(g, s, error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

}  // namespace nav_test
