/*
 * Draws the scene's depth from the sun into a texture that the mesh shader compares against. Init
 * must succeed once with a GL context current; Render then runs ahead of the lit drawing, which
 * needs both the depth texture and the matrix that Render stores. Each Render places the square,
 * gathers casters through the sun's own camera, then draws them with the renderer's shared
 * geometry. The wide gathering view and the tight orthographic drawing view are separate, and only
 * the second decides what lands in the texture.
 */
#include "render/shadow_pass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/render_settings.h"
#include "render/shaders.h"

namespace render {

namespace {
// lookAt breaks down when up is parallel to the view direction, so a sun within about 8 degrees of
// vertical uses forward instead.
engine::Vector3 SunUp(const engine::Vector3& direction) {
  return std::abs(direction.y) > 0.99f ? engine::kForward : engine::kUp;
}
}  // namespace

ShadowPass::ShadowPass() = default;

// Deleting GL objects needs the context still current, so this must run before the context goes.
// The zero checks cover an Init that failed early or never ran.
ShadowPass::~ShadowPass() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowPass::Init(std::string& error) {
  if (!program_.Build("shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, error)) return false;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the square nothing is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farthest[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  // The shader's sampler2DShadow needs compare mode: a lookup returns how far the given depth
  // passes as less than or equal to the stored one. The border of 1 therefore passes every depth
  // up to 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // With no colour attachment, drawing and reading colour are turned off so the framebuffer can be
  // complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow picture's framebuffer is incomplete";
  return complete;
}

// A point ahead of the camera, so most of the square covers what it sees, moved to whole
// texels of the light's view.
engine::Vector3 ShadowPass::SquareCentre(const engine::Vector3& eye, const engine::Vector3& forward,
                                         const engine::Matrix4& lightView) const {
  engine::Vector3 ahead(forward.x, 0, forward.z);
  // Looking straight up or down leaves almost no horizontal part; normalising that would divide by
  // nearly zero, so the square stays centred on the eye.
  if (engine::SqrMagnitude(ahead) > 1e-6f) ahead = engine::Normalized(ahead);
  const engine::Vector3 centre = eye + ahead * (HALF_SIZE * 0.5f);
  // 72 units over 2048 texels is about 0.035 units each. A light-space x of 10 is 284.4 texels,
  // floored to 284, giving about 9.984.
  const float texel = 2 * HALF_SIZE / SIZE;
  engine::Vector4 inLight = lightView * engine::Vector4(centre, 1);
  inLight.x = std::floor(inLight.x / texel) * texel;
  inLight.y = std::floor(inLight.y / texel) * texel;
  return engine::Vector3(glm::inverse(lightView) * inLight);
}

void ShadowPass::Render(engine::Engine& engine, const engine::RenderEnvironment& e, const engine::Vector3& eye,
                        const engine::Vector3& forward, std::array<GlGeometry, engine::PRIMITIVE_COUNT>& primitives) {
  const engine::Vector3 sun = e.sunDirection;
  // Looking from the origin makes this a pure rotation, so the texel grid stays fixed in the
  // world; a view that moved with the camera would defeat the snapping.
  const engine::Matrix4 axes = glm::lookAt(engine::Vector3(0), sun, SunUp(sun));
  const engine::Vector3 centre = SquareCentre(eye, forward, axes);
  const engine::Vector3 from = centre - sun * SUN_DISTANCE;
  const engine::Matrix4 view = glm::lookAt(from, centre, SunUp(sun));
  // Depth runs from 292 to 508, which is 108 units either side of the centre, so casters well
  // outside the square's own height still count.
  const engine::Matrix4 projection =
      glm::ortho(-HALF_SIZE, HALF_SIZE, -HALF_SIZE, HALF_SIZE, SUN_DISTANCE - 3 * HALF_SIZE, SUN_DISTANCE + 3 * HALF_SIZE);
  lightViewProjection_ = projection * view;

  if (!sunEye_) {
    // Inactive from the start: its camera is in no list of the scene and draws nothing.
    sunEye_ = std::make_unique<engine::GameObject>(engine, "SunEye");
    sunEye_->SetActive(false);
    sunCamera_ = &sunEye_->AddComponent<engine::Camera>();
    sunCamera_->cullingMask = ~(1u << engine::Layers::FPS);
    sunCamera_->pixelWidth = sunCamera_->pixelHeight = 1;
  }
  sunEye_->transform().SetPositionAndRotation(from, engine::LookRotation(sun, SunUp(sun)));
  // The cone is 54 units in half-width at the near distance of 292, about 21 degrees in full. That
  // exceeds the square's half-diagonal of about 51, so its corners are inside from the near plane
  // on.
  sunCamera_->fieldOfView = 2 * std::atan(HALF_SIZE * 1.5f / (SUN_DISTANCE - 3 * HALF_SIZE)) * engine::kRad2Deg;
  sunCamera_->nearClipPlane = SUN_DISTANCE - 3 * HALF_SIZE;
  sunCamera_->farClipPlane = SUN_DISTANCE + 3 * HALF_SIZE;
  batcher_.Build(engine, *sunCamera_, batch_);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, SIZE, SIZE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin boards cast from both faces
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the sun, so lit surfaces do not fail the test against
  // their own depth.
  glPolygonOffset(2.0f, 4.0f);
  program_.Use();
  program_.Set("uViewProjection", lightViewProjection_);
  // The index p picks both the batch and its shape, so the two arrays must keep the same order.
  // Only the opaque batches cast.
  for (size_t p = 0; p < batch_.opaque.size(); ++p) {
    const std::vector<engine::MeshInstance>& instances = batch_.opaque[p];
    if (instances.empty()) continue;
    GlGeometry& g = primitives[p];
    glBindVertexArray(g.vao);
    GlGeometry::Stream(GL_ARRAY_BUFFER, g.instances, instances.data(), instances.size() * sizeof(engine::MeshInstance),
                       g.instanceCapacity);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The viewport stays at the shadow size, with blending and culling off, so later drawing must
  // set its own.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace render
