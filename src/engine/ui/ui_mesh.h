#pragma once
// Where graphics put their geometry while the frame's draw list is built. A graphic describes
// itself in its own space (canvas units relative to its pivot); the mesh maps that to screen
// pixels with the element's transform and batches consecutive geometry that shares a texture
// and a clip rectangle into one command.

#include <optional>
#include <vector>

#include "engine/ui/affine.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class FontLibrary;
class PictureLibrary;

// What a graphic may need while it describes itself.
struct UiBuildContext {
  FontLibrary& fonts;
  PictureLibrary& pictures;
  float scale = 1;  // pixels per canvas unit
};

class UiMesh {
 public:
  explicit UiMesh(UiDrawList& list) : list_(list) {}

  // The element being drawn: its space-to-screen transform and the clip of the masks above it.
  void SetElement(const Affine& toScreen, std::optional<UiRect> clip) {
    toScreen_ = toScreen;
    clip_ = clip;
  }

  // `uv` is (u, v) of the top-left corner with its width and height; v grows down the picture.
  void Quad(const UiRect& local, const UiRect& uv, Color color, UiTexture texture);
  // A polygon every point of which is seen from its first point (a pie slice), as a fan.
  void Polygon(const std::vector<Vector2>& local, const std::vector<Vector2>& uv, Color color, UiTexture texture);

 private:
  uint32_t AddVertex(Vector2 local, Vector2 uv, Color color);
  void AddIndices(UiTexture texture, std::initializer_list<uint32_t> indices);

  UiDrawList& list_;
  Affine toScreen_{1.0f};
  std::optional<UiRect> clip_;
};

}  // namespace engine::ui
