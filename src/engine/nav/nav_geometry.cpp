#include "engine/nav/nav_geometry.h"

#include <cmath>

namespace engine {

int NavGeometry::AddVertex(const Vector3& v) {
  const int index = static_cast<int>(vertices_.size() / 3);
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return index;
}

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
  indices_.push_back(AddVertex(a));
  indices_.push_back(AddVertex(b));
  indices_.push_back(AddVertex(c));
  walkable_.push_back(walkable ? 1 : 0);
}

void NavGeometry::AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size, bool walkable) {
  // Corner i has the sign pattern of its bits: bit 0 is x, bit 1 is y, bit 2 is z.
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const Vector3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[i] = Vector3(localToWorld * Vector4(center + sign * size, 1.0f));
  }
  const Vector3 boxCenter(localToWorld * Vector4(center, 1.0f));
  // Each face as a quad of corner indices; the winding is fixed below against the face's outward
  // direction, so mirrored (negatively scaled) boxes come out right as well.
  static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const Vector3& c : corners) AddVertex(c);
  for (const auto& face : FACES) {
    const Vector3 faceCenter = (corners[face[0]] + corners[face[1]] + corners[face[2]] + corners[face[3]]) * 0.25f;
    const Vector3 normal = glm::cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]]);
    const bool flip = glm::dot(normal, faceCenter - boxCenter) < 0;
    for (const int tri : {1, 2}) {
      const int a = face[0], b = face[tri], c = face[tri + 1];
      indices_.insert(indices_.end(), {base + a, base + (flip ? c : b), base + (flip ? b : c)});
      walkable_.push_back(walkable ? 1 : 0);
    }
  }
}

void NavGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  walkable_.clear();
}

bool NavGeometry::Bounds(Vector3& min, Vector3& max) const {
  if (vertices_.empty()) return false;
  min = max = Vector3(vertices_[0], vertices_[1], vertices_[2]);
  for (size_t i = 0; i < vertices_.size(); i += 3) {
    const Vector3 v(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  return true;
}

bool NavGeometry::IsFinite() const {
  for (float f : vertices_) {
    if (!std::isfinite(f)) return false;
  }
  return true;
}

}  // namespace engine
