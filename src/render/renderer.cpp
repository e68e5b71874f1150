/*
 * Builds the GPU objects once in Init, then draws a frame per Render call: cameras are gathered
 * and sorted, each one is batched and drawn in passes, and the UI goes on top. RenderCamera fills
 * batch_, and the passes after it read their view and instance lists from there, so none of them
 * may run before the batch is built. The passes also share GL state and the scratch lists in
 * extraInstances_, so their order matters and a pass that changes depth or culling settings has to
 * leave them as the next one expects.
 */
#include "render/renderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/figure_pose.h"
#include "engine/scene_view/render_settings.h"
#include "engine/scene_view/see_through.h"
#include "engine/ui/draw_list.h"
#include "render/primitive_mesh.h"
#include "render/shaders.h"

namespace render {

namespace {
using engine::MeshInstance;

// Describes one vec4 that advances once per instance. The pointer call records the buffer bound to
// GL_ARRAY_BUFFER into the bound vertex array, so both must be bound first.
void InstanceAttribute(GLuint location, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offset));
  glVertexAttribDivisor(location, 1);
}

// Zero is kept for "no fog", so the modes move up by one: a mode of value 0 is sent as 1.
float FogMode(const engine::RenderEnvironment& e) { return e.fog ? static_cast<float>(e.fogMode) + 1 : 0; }
}  // namespace

bool Renderer::Init(std::string& error) {
  namespace s = shaders;
  // The chain stops at the first failure, leaving that program's message in `error`. The
  // see-through program shares the mesh vertex shader, so a change to that shader's inputs affects
  // both.
  if (!meshProgram_.Build("mesh", s::MESH_VERTEX, s::MESH_FRAGMENT, error) ||
      !outlineProgram_.Build("outline", s::OUTLINE_VERTEX, s::OUTLINE_FRAGMENT, error) ||
      !seeThroughProgram_.Build("see-through", s::MESH_VERTEX, s::SEE_THROUGH_FRAGMENT, error) ||
      !shadows_.Init(error) ||
      !skyProgram_.Build("sky", s::SKY_VERTEX, s::SKY_FRAGMENT, error) ||
      !spriteProgram_.Build("sprite", s::SPRITE_VERTEX, s::SPRITE_FRAGMENT, error) ||
      !particleProgram_.Build("particle", s::PARTICLE_VERTEX, s::PARTICLE_FRAGMENT, error) ||
      !uiProgram_.Build("ui", s::UI_VERTEX, s::UI_FRAGMENT, error)) {
    return false;
  }
  CreatePrimitives();
  CreateEffects();
  std::string fontProblem;
  // A missing font is only a warning; the renderer still starts.
  if (!texts_.Open(fontProblem)) engine::Log::Warning(fontProblem);
  return true;
}

void Renderer::CreatePrimitives() {
  for (int p = 0; p < engine::PRIMITIVE_COUNT; ++p) {
    const MeshData mesh = MakePrimitiveMesh(static_cast<engine::Primitive>(p));
    GlGeometry& g = primitives_[static_cast<size_t>(p)];
    g.Create();
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The index buffer binding belongs to the vertex array, so this must happen while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Attributes set from here on read the instance buffer, while 0 and 1 stay tied to the mesh
    // vertices. It gets its storage later, when DrawInstances streams into it.
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    // A matrix attribute takes one location per column, so the model fills 2 to 5 and the next
    // field starts at 6.
    for (GLuint column = 0; column < 4; ++column) {
      InstanceAttribute(2 + column, offsetof(MeshInstance, model) + column * sizeof(engine::Vector4));
    }
    InstanceAttribute(6, offsetof(MeshInstance, color));
    InstanceAttribute(7, offsetof(MeshInstance, patternColor));
    InstanceAttribute(8, offsetof(MeshInstance, params));
    InstanceAttribute(9, offsetof(MeshInstance, patternOffset));
  }
  glBindVertexArray(0);
}

void Renderer::CreateEffects() {
  sky_.Create();  // the sky's triangle comes from gl_VertexID; the array only has to exist

  // Only the vertex layout is set here; no storage is allocated yet.
  sprites_.Create();
  glBindVertexArray(sprites_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, sprites_.vertices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));

  particles_.Create();
  glBindVertexArray(particles_.vao);
  // Two triangles forming a unit square around the origin. They are shared by the particles, whose
  // own attributes below advance once per instance.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, particles_.vertices);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particles_.instances);
  using engine::ParticleInstance;
  glEnableVertexAttribArray(1);
  // Reads four floats starting at `position`, so the order of ParticleInstance's members matters
  // to the shader.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  ui_.Create();
  glBindVertexArray(ui_.vao);
  using engine::ui::UiVertex;
  glBindBuffer(GL_ARRAY_BUFFER, ui_.vertices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  // Bound while ui_.vao is current, which makes it the UI's index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_.indices);
  glBindVertexArray(0);

  pictures_ = BuildPictureAtlas();
  pictureTexture_.Upload(pictures_.width, pictures_.height, pictures_.rgba.data(), false, true);
  const uint8_t white[4] = {255, 255, 255, 255};
  uiWhite_.Upload(1, 1, white, false, false);
}

// Rebuilds the list each frame, so no camera pointer is carried over from an earlier one. The
// pixel size is written here, before any camera is drawn, because RenderCamera uses it to set the
// viewport.
void Renderer::CollectCameras(const engine::Engine& engine, int width, int height) {
  cameras_.clear();
  for (engine::Camera* c : engine::ActiveSet<engine::Camera>::All()) {
    // The active set can hold cameras of other engines too.
    if (&c->gameObject().engine() != &engine) continue;
    c->pixelWidth = width;
    c->pixelHeight = height;
    cameras_.push_back(c);
  }
  // Stable, so cameras of equal depth keep the order they were enabled in.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
}

void Renderer::Render(engine::Engine& engine, int width, int height) {
  stats_ = RenderStats{};
  // Forces the first suitable camera of this frame to make a new shadow map.
  shadowsDrawn_ = false;
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box, so one left on would limit the clears to part of the frame.
  glDisable(GL_SCISSOR_TEST);
  // The view matrix mirrors z (a left-handed world), so outward faces wind clockwise on screen.
  glFrontFace(GL_CW);
  const engine::RenderEnvironment& environment = engine::RenderSettings::Active(engine);
  CollectCameras(engine, width, height);
  // Without a camera nothing else would clear the frame, and the UI would land on old pixels.
  if (cameras_.empty()) {
    const engine::Vector4& c = environment.skyHorizon;
    glClearColor(c.x, c.y, c.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (engine::Camera* camera : cameras_) RenderCamera(engine, *camera, environment);
  stats_.cameras = static_cast<int>(cameras_.size());
  DrawUi(engine::ui::GetUiFrame(engine), width, height);
  texts_.EndFrame();
}

void Renderer::RenderCamera(engine::Engine& engine, engine::Camera& camera, const engine::RenderEnvironment& environment) {
  using engine::CameraClearFlags;
  // The sun's picture is made once a frame, for the first camera that draws the world; a camera
  // drawn over it (the first-person weapon) uses the same.
  if (!shadowsDrawn_ && camera.clearFlags != CameraClearFlags::Depth && camera.clearFlags != CameraClearFlags::Nothing &&
      environment.shadowStrength > 0) {
    shadows_.Render(engine, environment, camera.transform().position(), camera.transform().forward(), primitives_);
    stats_.shadowCasters += shadows_.casters();
    shadowsDrawn_ = true;
    // Goes back to the camera's own size, as the shadow map is drawn into a target of its own.
    glViewport(0, 0, camera.pixelWidth, camera.pixelHeight);
  }
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const engine::Vector4& c = camera.backgroundColor;
    glClearColor(c.x, c.y, c.z, c.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags != CameraClearFlags::Nothing) {
    // Skybox and Depth cameras both land here. The sky pass then paints over the colour, while a
    // Depth camera keeps the picture of earlier cameras and draws in front of it.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Must come before the sky, which already reads batch_.view.
  batcher_.Build(engine, camera, batch_);
  if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(environment);

  // Sets the full state again: the sky turns the depth test off, and the blended passes of an
  // earlier camera turn blending on and culling off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawMeshes(batch_.opaque, environment);
  DrawOutlines(environment);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Needs the depth of the opaque meshes, since it shows only what lies behind them.
  DrawSeeThrough(engine, environment);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depth but don't write their own, so one
  // can't cut out another drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawMeshes(batch_.transparent, environment);
  DrawLines(environment);
  DrawParticles(environment);
  DrawBillboards(environment);
  // glClear skips the depth buffer while depth writes are off, so the next camera's clear depends
  // on this.
  glDepthMask(GL_TRUE);

  // Added up over cameras: an instance batched for two cameras counts twice.
  stats_.meshInstances += batch_.MeshCount();
  stats_.particles += batch_.particles.size();
  stats_.billboards += batch_.billboards.size();
}

// The program must already be in use, because glUniform calls write to the current program while
// the names are looked up in the one passed in. uFog packs mode, density, start and end in that
// order.
void Renderer::SetSceneUniforms(const GlProgram& program, const engine::RenderEnvironment& e) const {
  program.Set("uViewProjection", batch_.view.projection * batch_.view.view);
  program.Set("uEye", batch_.view.eye);
  program.Set("uFogColor", engine::Vector3(e.fogColor));
  program.Set("uFog", engine::Vector4(FogMode(e), e.fogDensity, e.fogStartDistance, e.fogEndDistance));
}

void Renderer::DrawSky(const engine::RenderEnvironment& e) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  skyProgram_.Use();
  // The inverse takes clip space back to the world, so the sky needs no geometry beyond one
  // triangle.
  skyProgram_.Set("uInverseViewProjection", glm::inverse(batch_.view.projection * batch_.view.view));
  skyProgram_.Set("uEye", batch_.view.eye);
  skyProgram_.Set("uTop", engine::Vector3(e.skyTop));
  skyProgram_.Set("uHorizon", engine::Vector3(e.skyHorizon));
  skyProgram_.Set("uBottom", engine::Vector3(e.skyBottom));
  skyProgram_.Set("uSunDirection", e.sunDirection);
  skyProgram_.Set("uSunColor", engine::Vector3(e.sunColor) * e.sunIntensity);
  skyProgram_.Set("uStars", e.stars);
  glBindVertexArray(sky_.vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Serves both the opaque and the transparent lists; blending, depth writes and culling are
// whatever the caller has set.
void Renderer::DrawMeshes(const std::array<std::vector<MeshInstance>, engine::PRIMITIVE_COUNT>& lists,
                          const engine::RenderEnvironment& e) {
  meshProgram_.Use();
  SetSceneUniforms(meshProgram_, e);
  meshProgram_.Set("uSunDirection", e.sunDirection);
  const engine::Vector3 sun = engine::Vector3(e.sunColor) * e.sunIntensity;
  meshProgram_.Set("uSunColor", sun);
  meshProgram_.Set("uAmbient", engine::Vector3(e.ambientLight));
  meshProgram_.Set("uRimColor", engine::Vector3(e.ambientLight) * 0.7f + sun * 0.35f);
  // If no shadow map was made this frame, the strength is zero, although an older map may still be
  // bound.
  meshProgram_.Set("uShadowStrength", shadowsDrawn_ ? e.shadowStrength : 0.0f);
  meshProgram_.Set("uLightViewProjection", shadows_.lightViewProjection());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows_.depthTexture());
  // A sampler takes the texture unit's number, not the texture's id. Unit 0 is made active again
  // right after, so later binds don't replace the shadow map.
  meshProgram_.Set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE0);
  for (size_t p = 0; p < lists.size(); ++p) DrawInstances(p, lists[p]);
}

// Uploads the list and draws it in one call with the program and state already set. The passes
// share one instance buffer per primitive, each overwriting the last upload, so upload and draw
// must stay together. An empty list costs no draw call.
void Renderer::DrawInstances(size_t primitive, const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  GlGeometry& g = primitives_[primitive];
  glBindVertexArray(g.vao);
  GlGeometry::Stream(GL_ARRAY_BUFFER, g.instances, instances.data(), instances.size() * sizeof(MeshInstance),
                     g.instanceCapacity);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
  ++stats_.drawCalls;
}

// Characters' parts and small props are under a unit or so across; walls and floors are not
// outlined (the same measure lets the mesh shader give the small things their rim).
void Renderer::DrawOutlines(const engine::RenderEnvironment& e) {
  // Squared, to match the squared lengths below and avoid a root: a scale of 1.2 gives 1.44 and is
  // outlined, 1.4 gives 1.96 and is not.
  constexpr float SMALL = 1.3f * 1.3f;
  outlineProgram_.Use();
  SetSceneUniforms(outlineProgram_, e);
  outlineProgram_.Set("uWidth", 0.0035f);
  outlineProgram_.Set("uColor", engine::Vector3(0.05f, 0.04f, 0.06f));
  // Only faces turned away from the eye are drawn. The depth test hides them behind the meshes
  // already there, except where the widened shape reaches past the silhouette.
  glCullFace(GL_FRONT);
  for (size_t p = 0; p < batch_.opaque.size(); ++p) {
    std::vector<MeshInstance>& small = extraInstances_[p];
    small.clear();
    for (const MeshInstance& i : batch_.opaque[p]) {
      // The first three columns are the scaled axes, so this measures scale rather than real
      // extent: a capsule mesh is 2 units tall at scale 1.
      const float largest = std::max({engine::SqrMagnitude(engine::Vector3(i.model[0])), engine::SqrMagnitude(engine::Vector3(i.model[1])),
                                      engine::SqrMagnitude(engine::Vector3(i.model[2]))});
      // An instance with params.z of 0.5 or more gets no outline, whatever its size.
      if (largest < SMALL && i.params.z < 0.5f) small.push_back(i);
    }
    DrawInstances(p, small);
  }
  // The next camera's opaque pass turns culling on without choosing a side, so it relies on this.
  glCullFace(GL_BACK);
}

// Where a wall hides a marked character, its parts show in its tint: drawn only where something
// nearer is already in the picture.
void Renderer::DrawSeeThrough(engine::Engine& engine, const engine::RenderEnvironment& e) {
  if (!e.PassActive(engine::SEE_THROUGH_PASS)) return;
  engine::FigureJointPoses joints;
  seeThroughProgram_.Use();
  SetSceneUniforms(seeThroughProgram_, e);
  // Reverses the usual test: a fragment passes only when it is farther away than what the depth
  // buffer holds.
  glDepthFunc(GL_GREATER);
  glDisable(GL_CULL_FACE);
  for (const engine::SeeThrough* mark : engine::ActiveSet<engine::SeeThrough>::All()) {
    if (&mark->gameObject().engine() != &engine) continue;
    const engine::FigureModel* figure = mark->gameObject().GetComponentInChildren<engine::FigureModel>();
    if (!figure || figure->shadowsOnly) continue;
    // Emptied for each mark, since the tint is a uniform and every figure therefore needs its own
    // draws. This also drops what the outline pass left in the lists.
    for (auto& list : extraInstances_) list.clear();
    figure->WorldJoints(joints);
    for (const engine::FigurePart& part : figure->plan().parts) {
      MeshInstance instance;
      // Only the matrix is filled in; the colour comes from uTint.
      instance.model = engine::FigurePartMatrix(part, joints);
      extraInstances_[static_cast<size_t>(part.primitive)].push_back(instance);
      ++stats_.seeThrough;
    }
    seeThroughProgram_.Set("uTint", mark->color);
    for (size_t p = 0; p < extraInstances_.size(); ++p) DrawInstances(p, extraInstances_[p]);
  }
  // The transparent pass that follows sets no depth function of its own, so it needs GL_LESS back.
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace render
