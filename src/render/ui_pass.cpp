// The UI's draw list over the finished 3D picture: screen pixels, bottom-left origin, straight
// alpha, one draw per command with its texture and clip rectangle.

#include "engine/ui/draw_list.h"
#include "render/renderer.h"

namespace render {

// Uploads only bitmaps whose version differs from the one last sent, so an unchanged atlas or
// picture costs one comparison a frame. A bitmap of width 0 is skipped without recording its
// version, so it is looked at again next frame.
void Renderer::UploadUiBitmaps(const engine::ui::UiFrame& frame) {
  using engine::ui::UiPixelFormat;
  if (frame.glyphAtlas && frame.glyphAtlas->version != uiGlyphVersion_ && frame.glyphAtlas->width > 0) {
    const engine::ui::UiBitmap& atlas = *frame.glyphAtlas;
    uiGlyphs_.Upload(atlas.width, atlas.height, atlas.pixels.data(), atlas.format == UiPixelFormat::Alpha8, true);
    uiGlyphVersion_ = atlas.version;
  }
  if (!frame.pictures) return;
  const std::vector<engine::ui::UiBitmap>& pictures = *frame.pictures;
  // The texture list only grows. New slots start at version ~0, which stands for nothing uploaded
  // yet, so a picture whose first version is 0 still goes up.
  if (uiPictures_.size() < pictures.size()) {
    uiPictures_.resize(pictures.size());
    uiPictureVersions_.resize(pictures.size(), ~0ull);
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    const engine::ui::UiBitmap& p = pictures[i];
    if (p.version == uiPictureVersions_[i] || p.width == 0) continue;
    uiPictures_[i].Upload(p.width, p.height, p.pixels.data(), p.format == UiPixelFormat::Alpha8, true);
    uiPictureVersions_[i] = p.version;
  }
}

void Renderer::DrawUi(const engine::ui::UiFrame& frame, int width, int height) {
  if (!frame.drawList || frame.drawList->commands.empty()) return;
  const engine::ui::UiDrawList& list = *frame.drawList;
  // An empty draw list has already returned, so bitmaps that changed meanwhile wait here for the
  // next frame that draws; their versions still differ then.
  UploadUiBitmaps(frame);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  uiProgram_.Use();
  uiProgram_.Set("uScreen", engine::Vector2(static_cast<float>(width), static_cast<float>(height)));
  uiProgram_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  // The vertex array must be bound before the index data is streamed, because OpenGL keeps the
  // element buffer binding in the bound vertex array.
  glBindVertexArray(ui_.vao);
  GlGeometry::Stream(GL_ARRAY_BUFFER, ui_.vertices, list.vertices.data(),
                     list.vertices.size() * sizeof(engine::ui::UiVertex), uiVertexCapacity_);
  GlGeometry::Stream(GL_ELEMENT_ARRAY_BUFFER, ui_.indices, list.indices.data(), list.indices.size() * sizeof(uint32_t),
                     uiIndexCapacity_);
  for (const engine::ui::UiDrawCommand& command : list.commands) {
    if (command.indexCount == 0) continue;
    using engine::ui::UiTextureKind;
    const GlTexture* texture = &uiWhite_;
    int kind = 0;
    if (command.texture.kind == UiTextureKind::GlyphAtlas) {
      texture = &uiGlyphs_, kind = 1;
    } else if (command.texture.kind == UiTextureKind::Picture) {
      const size_t index = static_cast<size_t>(command.texture.picture);
      // The sign is tested as well as the size; a picture without a texture slot drops its
      // command, not the whole list.
      if (command.texture.picture < 0 || index >= uiPictures_.size()) continue;
      texture = &uiPictures_[index];
      const bool alphaOnly = frame.pictures && (*frame.pictures)[index].format == engine::ui::UiPixelFormat::Alpha8;
      kind = alphaOnly ? 1 : 2;
    }
    uiProgram_.Set("uKind", kind);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    if (command.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // OpenGL rejects a negative scissor size, so an inverted clip becomes an empty one and draws
      // nothing.
      glScissor(static_cast<GLint>(command.clip.x), static_cast<GLint>(command.clip.y),
                static_cast<GLsizei>(std::max(command.clip.width, 0.0f)), static_cast<GLsizei>(std::max(command.clip.height, 0.0f)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With a buffer bound, the last argument is a byte offset: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(command.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  // The scissor test would otherwise carry the last command's clip into later drawing.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace render
