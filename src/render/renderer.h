#pragma once
// Draws an engine's scene with OpenGL 3.3: for every enabled camera in order of depth, the sky
// (or a clear colour), the primitives lit by the sun with its shadows and fogged, in one
// instanced draw per primitive, the dark outlines of characters and small things, the
// characters shown through walls while the see-through pass is on, then billboards, particles
// and lines; at the end the UI's draw list over everything. The scene is only read; nothing
// here changes game state (beyond the cameras' pixel size).

#include <array>
#include <string>
#include <vector>

#include "engine/scene_view/frame_batch.h"
#include "render/gl_program.h"
#include "render/picture_atlas.h"
#include "render/shadow_pass.h"
#include "render/text_textures.h"

namespace engine {
class Engine;
class Camera;
struct RenderEnvironment;
namespace ui {
struct UiFrame;
}
}  // namespace engine

namespace render {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  size_t meshInstances = 0;
  size_t particles = 0;
  size_t billboards = 0;
  size_t shadowCasters = 0;
  size_t seeThrough = 0;  // character parts drawn through walls
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL 3.3 core context. False with `error` set when a program fails to build.
  bool Init(std::string& error);
  // Draws one frame into the current framebuffer of `width` x `height` pixels.
  void Render(engine::Engine& engine, int width, int height);
  const RenderStats& stats() const { return stats_; }

 private:
  struct SpriteVertex {
    engine::Vector3 position;
    engine::Vector2 uv;
    engine::Vector4 color;
  };

  void CreatePrimitives();
  void CreateEffects();
  void CollectCameras(const engine::Engine& engine, int width, int height);
  void RenderCamera(engine::Engine& engine, engine::Camera& camera, const engine::RenderEnvironment& environment);
  void SetSceneUniforms(const GlProgram& program, const engine::RenderEnvironment& environment) const;
  void DrawSky(const engine::RenderEnvironment& environment);
  void DrawMeshes(const std::array<std::vector<engine::MeshInstance>, engine::PRIMITIVE_COUNT>& lists,
                  const engine::RenderEnvironment& environment);
  void DrawInstances(size_t primitive, const std::vector<engine::MeshInstance>& instances);
  void DrawOutlines(const engine::RenderEnvironment& environment);
  void DrawSeeThrough(engine::Engine& engine, const engine::RenderEnvironment& environment);
  void DrawBillboards(const engine::RenderEnvironment& environment);
  void DrawParticles(const engine::RenderEnvironment& environment);
  void DrawLines(const engine::RenderEnvironment& environment);
  void DrawSprites(const std::vector<SpriteVertex>& vertices, const GlTexture* texture);
  void DrawUi(const engine::ui::UiFrame& frame, int width, int height);
  void UploadUiBitmaps(const engine::ui::UiFrame& frame);

  GlProgram meshProgram_, outlineProgram_, seeThroughProgram_, skyProgram_, spriteProgram_, particleProgram_,
      uiProgram_;
  ShadowPass shadows_;
  bool shadowsDrawn_ = false;  // this frame's sun picture exists
  std::array<std::vector<engine::MeshInstance>, engine::PRIMITIVE_COUNT> extraInstances_;
  std::array<GlGeometry, engine::PRIMITIVE_COUNT> primitives_;
  GlGeometry sky_, sprites_, particles_, ui_;
  size_t spriteCapacity_ = 0, uiVertexCapacity_ = 0, uiIndexCapacity_ = 0;
  GlTexture pictureTexture_;
  PictureAtlas pictures_;
  TextTextures texts_;
  GlTexture uiWhite_, uiGlyphs_;
  std::vector<GlTexture> uiPictures_;
  uint64_t uiGlyphVersion_ = ~0ull;
  std::vector<uint64_t> uiPictureVersions_;

  engine::FrameBatcher batcher_;
  engine::FrameBatch batch_;
  std::vector<engine::Camera*> cameras_;
  std::vector<SpriteVertex> spriteVertices_;
  RenderStats stats_;
};

}  // namespace render
