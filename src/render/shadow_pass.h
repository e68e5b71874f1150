#pragma once
// The sun's shadows: a depth picture of the scene as the sun sees it, over a square of the level
// around where the camera looks, which the lit surfaces then test themselves against. The
// square's texels are kept at fixed places in the world as the camera moves, so shadow edges do
// not crawl.
//
// What casts is gathered by the same frame batcher as the picture, through a camera of the
// sun's own that never draws and never enters the scene's lists; its view is a narrow cone from
// far up the sun's path that takes in the whole square.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene_view/frame_batch.h"
#include "render/gl_program.h"

namespace engine {
class Camera;
class Engine;
struct RenderEnvironment;
}  // namespace engine

namespace render {

class ShadowPass {
 public:
  static constexpr int SIZE = 2048;       // texels a side
  static constexpr float HALF_SIZE = 36;  // world units from the square's middle to its edge
  static constexpr float SUN_DISTANCE = 400;

  ShadowPass();
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  bool Init(std::string& error);
  // Draws the depth picture for a camera at `eye` looking along `forward`; the primitives'
  // geometry is the renderer's.
  void Render(engine::Engine& engine, const engine::RenderEnvironment& environment, const engine::Vector3& eye,
              const engine::Vector3& forward, std::array<GlGeometry, engine::PRIMITIVE_COUNT>& primitives);

  // World to the shadow picture's clip space, as the last Render drew it.
  const engine::Matrix4& lightViewProjection() const { return lightViewProjection_; }
  GLuint depthTexture() const { return depth_; }
  size_t casters() const { return batch_.MeshCount(); }

 private:
  engine::Vector3 SquareCentre(const engine::Vector3& eye, const engine::Vector3& forward,
                               const engine::Matrix4& lightView) const;

  GlProgram program_;
  GLuint framebuffer_ = 0, depth_ = 0;
  std::unique_ptr<engine::GameObject> sunEye_;
  engine::Camera* sunCamera_ = nullptr;  // on sunEye_, which it lives and dies with
  engine::FrameBatcher batcher_;
  engine::FrameBatch batch_;
  engine::Matrix4 lightViewProjection_{1};
};

}  // namespace render
