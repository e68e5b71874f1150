#pragma once
// The CPU half of drawing a frame: for one camera, gather what it sees (layer mask, frustum,
// enabled and visible) into flat arrays grouped by primitive, ready for one instanced draw per
// primitive. Static box colliders with no renderer on their object are drawn as plain boxes
// coloured by their layer, so a level made only of colliders is visible. No graphics API here, so it runs and is measured headless. The arrays keep their
// capacity between frames: in steady state building a frame allocates nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/primitive.h"

namespace engine {

class Engine;
class Camera;
struct SurfaceLook;

struct MeshInstance {
  Matrix4 model{1};
  Vector4 color{1};
  Vector4 patternColor{0};
  Vector4 params{0};  // x: pattern kind, y: pattern cells per unit, z: 1 when emissive
  Vector4 patternOffset{0};  // xy: the surface's pattern offset, in cells
};

struct BillboardInstance {
  Vector3 center{0};
  Vector3 right{1, 0, 0};  // half extents in world space
  Vector3 up{0, 1, 0};
  Vector4 color{1};
  BillboardPicture picture = BillboardPicture::Disc;
  const std::string* text = nullptr;  // owned by the Billboard; valid while drawing this frame
  bool alwaysOnTop = false;
};

struct ParticleInstance {
  Vector3 position{0};
  float size = 0;
  Vector4 color{1};
};

struct LineVertex {
  Vector3 position{0};
  Vector4 color{1};
};

struct ViewSetup {
  Matrix4 view{1};
  Matrix4 projection{1};
  Vector3 eye{0};
  Vector3 forward{0, 0, 1};
  std::array<Vector4, 6> frustum{};  // planes, inside where dot(n, p) + d >= 0

  static ViewSetup FromCamera(const Camera& camera);
  bool SphereVisible(const Vector3& center, float radius) const;
};

struct FrameBatch {
  ViewSetup view;
  std::array<std::vector<MeshInstance>, PRIMITIVE_COUNT> opaque;
  std::array<std::vector<MeshInstance>, PRIMITIVE_COUNT> transparent;
  std::vector<BillboardInstance> billboards;
  std::vector<ParticleInstance> particles;
  std::vector<LineVertex> lineTriangles;  // three vertices per triangle
  int culled = 0;

  void Clear();
  size_t MeshCount() const;
};

class FrameBatcher {
 public:
  // Everything `camera` draws this frame from the scene of `engine`.
  void Build(const Engine& engine, const Camera& camera, FrameBatch& out);

 private:
  void AddMeshes(const Engine& engine, const Camera& camera, FrameBatch& out);
  void AddColliderBoxes(const Engine& engine, const Camera& camera, FrameBatch& out);
  void AddFigures(const Engine& engine, const Camera& camera, FrameBatch& out);
  void AddBillboards(const Engine& engine, const Camera& camera, FrameBatch& out);
  void AddParticles(const Engine& engine, const Camera& camera, FrameBatch& out);
  void AddLines(const Engine& engine, const Camera& camera, FrameBatch& out);
};

// How a static box collider with no renderer of its own looks: by its layer, floors checkered.
SurfaceLook ColliderBoxLook(int layer, bool walkable);

// Appends a primitive to the batch it belongs to (opaque or transparent) when it is in view.
void AddMeshInstance(Primitive primitive, const Matrix4& model, const SurfaceLook& look, FrameBatch& out);

}  // namespace engine
