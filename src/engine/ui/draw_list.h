#pragma once
// What the UI hands to the renderer each frame. The UI toolkit never draws: after Engine::Step
// the renderer reads GetUiFrame(engine) and draws the list with one vertex and one index buffer.
//
// Conventions (chosen to match OpenGL, so nothing needs flipping):
//  - Positions are screen pixels with the origin at the BOTTOM-LEFT corner and y going UP (the
//    same space as Input's mouse and touch positions). A full-screen orthographic projection
//    (0..width, 0..height) maps them to the viewport.
//  - Clip rectangles use the same space, so they go straight into glScissor.
//  - UVs: u across, v down the bitmap's rows; v = 0 is the first row of `pixels`. Upload the
//    pixel array as it is (row 0 first) and sample with the given UVs.
//  - Colours are straight alpha (blend SRC_ALPHA, ONE_MINUS_SRC_ALPHA). The fragment colour is
//    vertex colour × texel, where the texel of White is (1,1,1,1), of the glyph atlas (Alpha8)
//    is (1,1,1,coverage), and of a picture (Rgba8) is its RGBA.
//  - Commands are in drawing order (canvas sorting order, then tree order); draw each command's
//    indices as triangles, with its texture and clip rectangle. Triangles come in either winding
//    (a clockwise pie fill is wound clockwise): draw without face culling.
//  - Bitmaps carry a version that grows whenever their pixels change (the glyph atlas grows as
//    new glyphs are rasterised; a picture may be replaced by name); re-upload when it differs
//    from the version uploaded last.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/color.h"

namespace engine {
class Engine;
}

namespace engine::ui {

enum class UiTextureKind : uint8_t { White, GlyphAtlas, Picture };

struct UiTexture {
  UiTextureKind kind = UiTextureKind::White;
  int picture = -1;  // index into UiFrame::pictures when kind == Picture

  friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

// An axis-aligned rectangle: (x, y) is the bottom-left corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

struct UiVertex {
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 uv;
  Color color;
};

struct UiDrawCommand {
  UiTexture texture;
  bool clipped = false;  // when set, scissor to `clip`
  UiRect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  std::vector<UiDrawCommand> commands;
  int screenWidth = 0;
  int screenHeight = 0;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

enum class UiPixelFormat : uint8_t { Alpha8, Rgba8 };

struct UiBitmap {
  int width = 0;
  int height = 0;
  UiPixelFormat format = UiPixelFormat::Rgba8;
  std::vector<uint8_t> pixels;  // row 0 first; 1 byte per pixel for Alpha8, 4 (RGBA) for Rgba8
  uint64_t version = 0;
};

// The UI of one engine as it stood at the end of its last frame. All pointers are null when the
// engine has no UI installed; they stay valid until the engine's next Step.
struct UiFrame {
  const UiDrawList* drawList = nullptr;
  const UiBitmap* glyphAtlas = nullptr;
  const std::vector<UiBitmap>* pictures = nullptr;
};
UiFrame GetUiFrame(Engine& engine);

}  // namespace engine::ui
