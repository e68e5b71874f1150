#pragma once
// What a navigation mesh is baked from: world-space triangles, each flagged walkable or not.
// A walkable triangle becomes floor where it faces up within the slope limit; every other
// triangle only blocks (walls, furniture, the underside and sides of a floor slab), so the top
// of a walkable box covered by an obstacle is cut out of the mesh.

#include <vector>

#include "engine/math/math.h"

namespace engine {

class NavGeometry {
 public:
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);
  // A box of `size` around `center`, both in the space of `localToWorld` (scale included, any
  // rotation), as twelve triangles wound so that their normals point out of the box.
  void AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size, bool walkable);
  void Clear();

  int TriangleCount() const { return static_cast<int>(walkable_.size()); }
  bool IsEmpty() const { return walkable_.empty(); }
  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& indices() const { return indices_; }      // three per triangle
  bool IsWalkable(int triangle) const { return walkable_[static_cast<size_t>(triangle)] != 0; }
  // Bounds of every vertex; false when there are none.
  bool Bounds(Vector3& min, Vector3& max) const;
  bool IsFinite() const;
  friend bool operator==(const NavGeometry&, const NavGeometry&) = default;

 private:
  int AddVertex(const Vector3& v);

  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<unsigned char> walkable_;
};

}  // namespace engine
