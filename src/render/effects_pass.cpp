// Billboards, particles and lines: the see-through things drawn after the solid scene, with
// blending on and depth writes off.

#include "engine/scene_view/render_settings.h"
#include "render/renderer.h"

namespace render {

namespace {
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
}  // namespace

// Expects spriteProgram_ to be in use with its scene uniforms set, because uniforms go to the
// current program. A null texture switches sampling off and leaves the vertex colours. The list is
// drawn as plain triangles, so its length must be a multiple of three.
void Renderer::DrawSprites(const std::vector<SpriteVertex>& vertices, const GlTexture* texture) {
  if (vertices.empty()) return;
  spriteProgram_.Set("uTextured", texture ? 1 : 0);
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    spriteProgram_.Set("uTexture", 0);
  }
  glBindVertexArray(sprites_.vao);
  GlGeometry::Stream(GL_ARRAY_BUFFER, sprites_.vertices, vertices.data(), vertices.size() * sizeof(SpriteVertex),
                     spriteCapacity_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
}

// Makes two passes, first the billboards that the scene can hide, then those on top, so the second
// group paints over the first. In each pass the pictures go before the texts.
void Renderer::DrawBillboards(const engine::RenderEnvironment& environment) {
  if (batch_.billboards.empty()) return;
  spriteProgram_.Use();
  SetSceneUniforms(spriteProgram_, environment);
  // The right and up vectors are half extents: the corners lie at the centre plus or minus each,
  // so the quad is twice as wide and high as they are long. uv holds left, top, right, bottom, and
  // the two triangles share the v0 to v2 diagonal.
  auto quad = [this](const engine::BillboardInstance& b, Vector3 right, const Vector4& uv) {
    const Vector3 c = b.center;
    const SpriteVertex v0{c - right - b.up, Vector2(uv.x, uv.w), b.color};
    const SpriteVertex v1{c + right - b.up, Vector2(uv.z, uv.w), b.color};
    const SpriteVertex v2{c + right + b.up, Vector2(uv.z, uv.y), b.color};
    const SpriteVertex v3{c - right + b.up, Vector2(uv.x, uv.y), b.color};
    spriteVertices_.insert(spriteVertices_.end(), {v0, v1, v2, v0, v2, v3});
  };
  // Pictures share the atlas: one draw for those under the scene's depth, one for those on top.
  for (bool onTop : {false, true}) {
    spriteVertices_.clear();
    for (const engine::BillboardInstance& b : batch_.billboards) {
      if (b.alwaysOnTop == onTop && !b.text) quad(b, b.right, pictures_.uv[static_cast<size_t>(b.picture)]);
    }
    // Holds for this pass's pictures and texts alike; the test is enabled again at the end of the
    // pass so that later drawing is still hidden by the scene.
    if (onTop) glDisable(GL_DEPTH_TEST);
    DrawSprites(spriteVertices_, &pictureTexture_);
    // Texts each have their own texture; their width follows the text.
    for (const engine::BillboardInstance& b : batch_.billboards) {
      if (b.alwaysOnTop != onTop || !b.text) continue;
      const GlTexture* texture = texts_.Get(*b.text);
      // A zero height would divide by zero in the aspect below.
      if (!texture || texture->height == 0) continue;
      const float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
      spriteVertices_.clear();
      // Only the direction of right is kept; its length comes from the text. With an up length of
      // 0.5 and a 200 by 50 texture the aspect is 4, so the half width is 2 and the quad measures
      // 4 by 1.
      quad(b, engine::Normalized(b.right) * (engine::Magnitude(b.up) * aspect), Vector4(0, 0, 1, 1));
      DrawSprites(spriteVertices_, texture);
    }
    glEnable(GL_DEPTH_TEST);
  }
}

void Renderer::DrawParticles(const engine::RenderEnvironment& environment) {
  if (batch_.particles.empty()) return;
  particleProgram_.Use();
  SetSceneUniforms(particleProgram_, environment);
  // The first two columns of the inverted view matrix are the camera's right and up axes in world
  // space.
  const engine::Matrix4 cameraToWorld = glm::inverse(batch_.view.view);
  particleProgram_.Set("uCameraRight", Vector3(cameraToWorld[0]));
  particleProgram_.Set("uCameraUp", Vector3(cameraToWorld[1]));
  glBindVertexArray(particles_.vao);
  GlGeometry::Stream(GL_ARRAY_BUFFER, particles_.instances, batch_.particles.data(),
                     batch_.particles.size() * sizeof(engine::ParticleInstance), particles_.instanceCapacity);
  // Six vertices, two triangles, for each particle, whose own data comes from the instance buffer.
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch_.particles.size()));
  ++stats_.drawCalls;
}

// The lines arrive already widened into triangles, so they go through the sprite program
// untextured, with a zero texture coordinate as filler. This overwrites spriteVertices_, which is
// scratch space shared with the billboards.
void Renderer::DrawLines(const engine::RenderEnvironment& environment) {
  if (batch_.lineTriangles.empty()) return;
  spriteProgram_.Use();
  SetSceneUniforms(spriteProgram_, environment);
  spriteVertices_.clear();
  for (const engine::LineVertex& v : batch_.lineTriangles) spriteVertices_.push_back({v.position, Vector2(0), v.color});
  DrawSprites(spriteVertices_, nullptr);
}

}  // namespace render
