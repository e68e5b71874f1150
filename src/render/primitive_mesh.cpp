#include "render/primitive_mesh.h"

#include <cmath>

namespace render {

namespace {
using engine::Vector3;
constexpr int SEGMENTS = 20;  // around the round shapes: smooth enough, cheap under llvmpipe
constexpr int RINGS = 10;
constexpr float PI = 3.14159265f;

void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

uint32_t Vertex(MeshData& m, Vector3 p, Vector3 n) {
  m.vertices.push_back({p, glm::normalize(n)});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A flat face: four corners in counter-clockwise order seen from outside.
void Face(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const Vector3 n = glm::cross(b - a, c - a);
  const uint32_t i = Vertex(m, a, n);
  Vertex(m, b, n), Vertex(m, c, n), Vertex(m, d, n);
  Triangle(m, i, i + 1, i + 2);
  Triangle(m, i, i + 2, i + 3);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  Face(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
  Face(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
  Face(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
  Face(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
  Face(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
  Face(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
  return m;
}

Vector3 Around(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// A sphere of `radius` whose hemispheres are pulled `stretch` apart along y (a capsule when
// stretch > 0; the equator ring is doubled so the wall between them is straight). Rings run
// from the south pole to the north pole.
MeshData RoundShape(float radius, float stretch) {
  MeshData m;
  const int half = RINGS / 2;
  int ringCount = 0;
  for (int ring = 0; ring <= RINGS + 1; ++ring, ++ringCount) {
    const bool north = ring > half;
    const float polar = PI * static_cast<float>(north ? ring - 1 : ring) / RINGS - PI / 2;  // -90 .. 90 degrees
    const float y = radius * std::sin(polar) + (north ? stretch : -stretch);
    for (int s = 0; s <= SEGMENTS; ++s) {
      const float angle = 2 * PI * static_cast<float>(s) / SEGMENTS;
      const Vector3 n(std::cos(polar) * std::cos(angle), std::sin(polar), std::cos(polar) * std::sin(angle));
      Vertex(m, Vector3(n.x * radius, y, n.z * radius), n);
    }
  }
  const uint32_t row = SEGMENTS + 1;
  for (uint32_t ring = 0; ring + 1 < static_cast<uint32_t>(ringCount); ++ring) {
    // At the poles one corner pair meets in a point; a sphere's doubled equator has no wall.
    const bool southPole = ring == 0, northPole = ring + 2 == static_cast<uint32_t>(ringCount);
    if (ring == static_cast<uint32_t>(half) && stretch == 0) continue;
    for (uint32_t s = 0; s < SEGMENTS; ++s) {
      const uint32_t a = ring * row + s, b = a + 1, c = a + row, d = c + 1;
      if (!northPole) Triangle(m, a, c, d);
      if (!southPole) Triangle(m, a, d, b);
    }
  }
  return m;
}

// A side wall from radius r0 at y0 to r1 at y1, plus flat caps where the radius is not zero.
MeshData Lathe(float r0, float y0, float r1, float y1) {
  MeshData m;
  const float slope = (r0 - r1) / (y1 - y0);
  for (int s = 0; s <= SEGMENTS; ++s) {
    const float angle = 2 * PI * static_cast<float>(s) / SEGMENTS;
    const Vector3 n(std::cos(angle), slope, std::sin(angle));
    Vertex(m, Around(angle, r0, y0), n);
    Vertex(m, Around(angle, r1, y1), n);
  }
  for (uint32_t s = 0; s < SEGMENTS; ++s) {
    const uint32_t a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
    Triangle(m, a, b, d);
    Triangle(m, a, d, c);
  }
  auto cap = [&](float r, float y, float ny) {
    if (r <= 0) return;
    const uint32_t centre = Vertex(m, {0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= SEGMENTS; ++s) Vertex(m, Around(2 * PI * static_cast<float>(s) / SEGMENTS, r, y), {0, ny, 0});
    for (uint32_t s = 0; s < SEGMENTS; ++s) {
      if (ny > 0) Triangle(m, centre, centre + 2 + s, centre + 1 + s);
      else Triangle(m, centre, centre + 1 + s, centre + 2 + s);
    }
  };
  cap(r0, y0, -1);
  cap(r1, y1, 1);
  return m;
}

MeshData Quad() {
  MeshData m;
  const float h = 0.5f;
  Face(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0});  // facing -z
  Face(m, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {-h, -h, 0});  // and its back, so it shows both ways
  return m;
}
}  // namespace

MeshData MakePrimitiveMesh(engine::Primitive primitive) {
  switch (primitive) {
    case engine::Primitive::Box: return Box();
    case engine::Primitive::Sphere: return RoundShape(0.5f, 0);
    case engine::Primitive::Capsule: return RoundShape(0.5f, 0.5f);
    case engine::Primitive::Cylinder: return Lathe(0.5f, -1, 0.5f, 1);
    case engine::Primitive::Cone: return Lathe(0.5f, -0.5f, 0, 0.5f);
    case engine::Primitive::Quad: return Quad();
  }
  return Box();
}

}  // namespace render
