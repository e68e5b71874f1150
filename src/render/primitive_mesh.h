#pragma once
// Triangle meshes of the unit primitives (see engine/scene_view/primitive.h), made once at
// start-up. Triangles wind so that cross(b - a, c - a) points out of the shape.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene_view/primitive.h"

namespace render {

struct MeshVertex {
  engine::Vector3 position;
  engine::Vector3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

MeshData MakePrimitiveMesh(engine::Primitive primitive);

}  // namespace render
