/*
 * Builds small canvases, runs a frame and inspects the resulting UiDrawList: its commands,
 * indices, vertices and clip rectangles. Elements are laid out in pixels with y pointing up, so
 * expected rectangles can be written down directly. A command covers a range of indices that refer
 * to shared vertices, and the two helpers turn such a range into a bounding box or an area. Frame
 * must run after each change, because the list reflects the UI as it was when the last frame was
 * built. Radial fill geometry is also tested directly, without a canvas.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using DrawListTest = UiTest;

// The screen-space bounding box of one command's triangles.
UiRect CommandBounds(const UiDrawList& list, const UiDrawCommand& command) {
  // The limits start inside out, so the first vertex replaces both. A command without indices
  // would come back with a negative width and height.
  Vector2 lo(1e9f), hi(-1e9f);
  for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
    lo = glm::min(lo, list.vertices[list.indices[i]].position);
    hi = glm::max(hi, list.vertices[list.indices[i]].position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Twice the covered area of a command's triangles, in pixels.
float CommandArea(const UiDrawList& list, const UiDrawCommand& command) {
  float area = 0;
  for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; i += 3) {
    const Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                  c = list.vertices[list.indices[i + 2]].position;
    // Half the absolute cross product of two edges is the triangle's area, and taking the absolute
    // value makes the winding irrelevant. A 200 by 100 quad adds 10000 twice, giving 20000.
    // Overlapping triangles would be counted more than once.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST_F(DrawListTest, AnImageIsOneQuadWithItsColourOverItsScreenRectangle) {
  GameObject& canvas = PixelCanvas();
  Image& image = Box(canvas, "Panel", {100, 50, 200, 80}).AddComponent<Image>();
  image.color = {1, 0, 0, 0.5f};
  Frame();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture.kind, UiTextureKind::White);
  // Two triangles with three indices each make the quad.
  EXPECT_EQ(list.commands[0].indexCount, 6u);
  ExpectRect(CommandBounds(list, list.commands[0]), {100, 50, 200, 80});
  EXPECT_EQ(list.vertices[0].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(list.screenWidth, 1000);
  EXPECT_EQ(list.screenHeight, 500);
}

TEST_F(DrawListTest, PicturesAreSampledRightSideUp) {
  GameObject& canvas = PixelCanvas();
  Image& image = Box(canvas, "Icon", {0, 0, 64, 64}).AddComponent<Image>();
  image.sprite = "Circle";
  Frame();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, (UiTexture{UiTextureKind::Picture, ui.pictureLibrary().Find("Circle")}));
  // The vertices lie on the corners of a 64-pixel square, so comparing with 32 tells which edge
  // each one belongs to.
  for (const UiVertex& v : list.vertices) {
    // The top edge of the element (y = 64) samples the first row of the picture (v = 0).
    EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 32 ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x > 32 ? 1.0f : 0.0f);
  }
}

TEST_F(DrawListTest, CanvasesAreDrawnBackToFrontBySortingOrder) {
  // The canvas with the higher order is created first, so drawing in creation order would fail the
  // test. The images use different kinds of texture, which lets the commands be told apart below.
  GameObject& top = PixelCanvas("Top", 3);
  GameObject& bottom = PixelCanvas("Bottom", -1);
  Box(top, "A", {0, 0, 10, 10}).AddComponent<Image>().sprite = "Ring";
  Box(bottom, "B", {0, 0, 20, 20}).AddComponent<Image>();
  Frame();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].texture.kind, UiTextureKind::White);  // the bottom canvas first
  EXPECT_EQ(list.commands[1].texture.kind, UiTextureKind::Picture);
}

TEST_F(DrawListTest, HiddenThingsAreNotDrawn) {
  GameObject& canvas = PixelCanvas();
  GameObject& panel = Box(canvas, "Panel", {0, 0, 10, 10});
  panel.AddComponent<Image>();
  Frame();
  // Confirms that the panel draws at all; otherwise the empty lists below would prove nothing.
  ASSERT_EQ(ui.drawList().commands.size(), 1u);
  panel.SetActive(false);
  Frame();
  EXPECT_TRUE(ui.drawList().commands.empty());
  // Each way of hiding is undone before the next is tried, so every empty list has a single cause.
  panel.SetActive(true);
  canvas.GetComponent<Canvas>()->SetEnabled(false);
  Frame();
  EXPECT_TRUE(ui.drawList().commands.empty());
  canvas.GetComponent<Canvas>()->SetEnabled(true);
  // A fully transparent group leaves out its commands altogether, not just drawing them invisibly.
  canvas.AddComponent<CanvasGroup>().alpha = 0;
  Frame();
  EXPECT_TRUE(ui.drawList().commands.empty());
}

TEST_F(DrawListTest, AGroupFadesEverythingBelowIt) {
  GameObject& canvas = PixelCanvas();
  GameObject& popup = Box(canvas, "Popup", {0, 0, 100, 100});
  // The group sits on the same object as the image, so it fades its own object as well as
  // children. The image's alpha of 0.8 times 0.25 gives the expected 0.2.
  popup.AddComponent<CanvasGroup>().alpha = 0.25f;
  popup.AddComponent<Image>().color = {1, 1, 1, 0.8f};
  Frame();
  ASSERT_FALSE(ui.drawList().vertices.empty());
  EXPECT_FLOAT_EQ(ui.drawList().vertices[0].color.a, 0.2f);
}

TEST_F(DrawListTest, AMaskClipsWhatIsBelowItToItsRectangle) {
  GameObject& canvas = PixelCanvas();
  GameObject& viewport = Box(canvas, "Viewport", {100, 100, 200, 100});
  viewport.AddComponent<RectMask>();
  Box(viewport, "Item", {0, 0, 500, 500}).AddComponent<Image>();
  // This image is a sibling of the viewport, not a child, so the mask must not reach it. Both
  // images are plain white, yet they need separate commands because a clip rectangle applies to a
  // whole command.
  Box(canvas, "Outside", {0, 0, 10, 10}).AddComponent<Image>();
  Frame();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_TRUE(list.commands[0].clipped);
  EXPECT_EQ(list.commands[0].clip, (UiRect{100, 100, 200, 100}));
  EXPECT_FALSE(list.commands[1].clipped);
}

TEST_F(DrawListTest, HorizontalAndVerticalFillsCoverTheirShare) {
  struct Case {
    FillMethod method;
    int origin;
    UiRect expected;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, ORIGIN_HORIZONTAL_LEFT, {0, 0, 50, 40}},
      {FillMethod::Horizontal, ORIGIN_HORIZONTAL_RIGHT, {150, 0, 50, 40}},
      {FillMethod::Vertical, ORIGIN_VERTICAL_BOTTOM, {0, 0, 200, 10}},
      {FillMethod::Vertical, ORIGIN_VERTICAL_TOP, {0, 30, 200, 10}},
  };
  GameObject& canvas = PixelCanvas();
  Image& bar = Box(canvas, "Bar", {0, 0, 200, 40}).AddComponent<Image>();
  bar.type = ImageType::Filled;
  // A quarter of the 200 by 40 bar is 50 pixels wide or 10 high. Filling from the right therefore
  // starts at 200 - 50 = 150, and from the top at 40 - 10 = 30.
  bar.fillAmount = 0.25f;
  for (const Case& c : cases) {
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    Frame();
    ASSERT_EQ(ui.drawList().commands.size(), 1u);
    ExpectRect(CommandBounds(ui.drawList(), ui.drawList().commands[0]), c.expected);
  }
}

TEST_F(DrawListTest, RadialFillCoversItsShareOfTheRectangle) {
  GameObject& canvas = PixelCanvas();
  Image& timer = Box(canvas, "Timer", {0, 0, 200, 100}).AddComponent<Image>();
  timer.type = ImageType::Filled;
  timer.fillMethod = FillMethod::Radial360;
  for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    timer.fillAmount = amount;
    Frame();
    ASSERT_EQ(ui.drawList().commands.size(), 1u) << amount;
    const float area = CommandArea(ui.drawList(), ui.drawList().commands[0]);
    // Pie slices of a rectangle are not proportional to the angle; quarter turns are.
    if (amount == 0.25f || amount == 0.5f || amount == 1.0f) {
      // A quarter turn from the middle of an edge covers one quadrant, 100 by 50 or 5000 square
      // pixels, which is exactly a quarter of 20000.
      EXPECT_NEAR(area, 20000 * amount, 1) << amount;
    }
    EXPECT_GT(area, 0);
  }
  timer.fillAmount = 0;
  Frame();
  EXPECT_TRUE(ui.drawList().commands.empty());
  // Comparisons with NaN are false, so a plain check for zero or less would let it through into
  // the geometry. It has to draw nothing, like zero.
  timer.fillAmount = std::numeric_limits<float>::quiet_NaN();
  Frame();
  EXPECT_TRUE(ui.drawList().commands.empty());
}

TEST(RadialFill, ClockwiseQuarterFromTheTopCoversTheTopRightQuarter) {
  const UiRect r{0, 0, 200, 100};
  const std::vector<Vector2> clockwise = RadialFillPolygon(r, 0.25f, ORIGIN_360_TOP, true);
  // The polygon starts at the centre, goes to the middle of the top edge, round the corner and
  // ends at the middle of the right edge. Counter-clockwise gives the mirror image on the left.
  EXPECT_EQ(clockwise, (std::vector<Vector2>{{100, 50}, {100, 100}, {200, 100}, {200, 50}}));
  const std::vector<Vector2> counter = RadialFillPolygon(r, 0.25f, ORIGIN_360_TOP, false);
  EXPECT_EQ(counter, (std::vector<Vector2>{{100, 50}, {100, 100}, {0, 100}, {0, 50}}));
}

TEST(RadialFill, FromTheBottomClockwiseGoesLeftFirst) {
  const std::vector<Vector2> p = RadialFillPolygon({0, 0, 100, 100}, 0.5f, ORIGIN_360_BOTTOM, true);
  // Half a turn passes two corners: the centre, the start, bottom left, top left and the end make
  // five points. The end gets a tolerance, while the start and corners must match exactly.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[1], Vector2(50, 0));
  EXPECT_EQ(p[2], Vector2(0, 0));
  EXPECT_EQ(p[3], Vector2(0, 100));
  EXPECT_NEAR(p[4].x, 50, 1e-3f);
  EXPECT_NEAR(p[4].y, 100, 1e-3f);
}

TEST_F(DrawListTest, SlicedPicturesKeepTheirCorners) {
  GameObject& canvas = PixelCanvas();
  Image& button = Box(canvas, "Button", {0, 0, 300, 60}).AddComponent<Image>();
  button.sprite = "RoundedRect";
  button.type = ImageType::Sliced;
  Frame();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.commands.size(), 1u);
  // Slicing cuts the picture into a three by three grid, and each of the nine pieces is a quad of
  // six indices.
  EXPECT_EQ(list.commands[0].indexCount, 9u * 6u);
  // The bottom-left corner piece is 12 x 12 pixels and shows the picture's 12-pixel corner.
  const UiVertex& corner = list.vertices[list.indices[2]];  // top-right of the first quad
  EXPECT_FLOAT_EQ(corner.position.x, 12);
  EXPECT_FLOAT_EQ(corner.position.y, 12);
  // The picture is 32 pixels wide, so its 12-pixel corner ends at u = 0.375. Texture v runs
  // downwards while screen y runs upwards, so the same height becomes 1 - 0.375 = 0.625.
  EXPECT_FLOAT_EQ(corner.uv.x, 12.0f / 32);
  EXPECT_FLOAT_EQ(corner.uv.y, 1 - 12.0f / 32);
}

TEST_F(DrawListTest, TextIsDrawnFromTheGlyphAtlas) {
  GameObject& canvas = PixelCanvas();
  GameObject& label = Box(canvas, "Label", {10, 10, 400, 60});
  Text& text = label.AddComponent<Text>();
  text.text = "Hi <color=red>there</color>";
  text.fontSize = 30;
  // Read before the frame, because drawing the text is what puts its glyphs into the atlas and
  // raises the version.
  const uint64_t versionBefore = ui.glyphAtlas().version;
  Frame();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture.kind, UiTextureKind::GlyphAtlas);
  EXPECT_EQ(list.commands[0].indexCount, 7u * 6u);  // seven inked characters; the space has no quad
  EXPECT_GT(ui.glyphAtlas().version, versionBefore);
  EXPECT_EQ(ui.glyphAtlas().format, UiPixelFormat::Alpha8);
  // The red run keeps its colour; the rest is the text's.
  EXPECT_EQ(list.vertices.back().color, Color::FromRgba32(0xFF0000FF));
  EXPECT_EQ(list.vertices.front().color, Color::White());
  // Every glyph's texture rectangle holds ink.
  const UiBitmap& atlas = ui.glyphAtlas();
  for (size_t q = 0; q < list.vertices.size(); q += 4) {
    // Every glyph has four vertices of its own, running from bottom left counter-clockwise, so
    // number 3 is the top left and number 1 the bottom right.
    const Vector2 uvTopLeft = list.vertices[q + 3].uv, uvBottomRight = list.vertices[q + 1].uv;
    int ink = 0;
    // Scaling by the atlas size turns texture coordinates back into pixels. The end is exclusive,
    // so ink from a neighbouring glyph is not counted.
    for (int y = int(uvTopLeft.y * float(atlas.height)); y < int(uvBottomRight.y * float(atlas.height)); ++y) {
      for (int x = int(uvTopLeft.x * float(atlas.width)); x < int(uvBottomRight.x * float(atlas.width)); ++x) {
        // Alpha8 holds one byte per pixel, so row times width plus column is the index.
        ink += atlas.pixels[size_t(y) * size_t(atlas.width) + size_t(x)] > 0;
      }
    }
    EXPECT_GT(ink, 0) << "glyph " << q / 4;
  }
}

TEST_F(DrawListTest, GetUiFrameHandsTheRendererTheListAndBitmaps) {
  GameObject& canvas = PixelCanvas();
  Box(canvas, "Panel", {0, 0, 10, 10}).AddComponent<Image>();
  Frame();
  const UiFrame frame = GetUiFrame(engine);
  ASSERT_NE(frame.drawList, nullptr);
  // The addresses are compared: the frame points at the UI's own list and atlas, not at copies.
  EXPECT_EQ(frame.drawList, &ui.drawList());
  EXPECT_EQ(frame.glyphAtlas, &ui.glyphAtlas());
  ASSERT_NE(frame.pictures, nullptr);
  EXPECT_GE(frame.pictures->size(), 3u);
  Engine bare;
  // An engine with no UI set up gives a null list, which a renderer has to check before drawing.
  EXPECT_EQ(GetUiFrame(bare).drawList, nullptr);
}

}  // namespace
}  // namespace uitest
