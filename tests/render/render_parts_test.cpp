// The window layer's parts that need no window: primitive meshes, the symbol atlas, SDL event
// translation, the stored display settings and where the content is found.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/prefs.h"
#include "engine/scene_view/primitive.h"
#include "render/content_locator.h"
#include "render/display_settings.h"
#include "render/picture_atlas.h"
#include "render/primitive_mesh.h"
#include "render/sdl_input.h"
#include "support/temp_dir.h"

namespace {

using engine::Primitive;
namespace fs = std::filesystem;

// Runs over every primitive by its index, which also picks its name and bound radius from the
// engine's tables, so those tables must keep the enum's order.
TEST(PrimitiveMeshes, AreClosedFacingOutwardAndWithinTheirBounds) {
  for (int p = 0; p < engine::PRIMITIVE_COUNT; ++p) {
    const auto primitive = static_cast<Primitive>(p);
    const render::MeshData mesh = render::MakePrimitiveMesh(primitive);
    ASSERT_FALSE(mesh.indices.empty()) << engine::PRIMITIVE_NAMES[p];
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const render::MeshVertex& v : mesh.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      // The distance is taken from the mesh's own origin, so an off-centre mesh could fail even if
      // its size were right.
      EXPECT_LE(glm::length(v.position), engine::PRIMITIVE_BOUND_RADIUS[p] + 1e-3f) << engine::PRIMITIVE_NAMES[p];
    }
    // Every triangle's winding agrees with its vertices' normals (what back-face culling needs).
    int disagreeing = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const auto& a = mesh.vertices[mesh.indices[i]];
      const auto& b = mesh.vertices[mesh.indices[i + 1]];
      const auto& c = mesh.vertices[mesh.indices[i + 2]];
      // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
      // (1,0,0), (0,1,0) give (0,0,1).
      const engine::Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle without area has no direction. Its dot product would be about 0, and the test
      // below would count it as disagreeing.
      if (glm::length(face) < 1e-9f) continue;  // a pole's sliver
      // The sum of the three normals stands in for their average, since only the sign of the dot
      // product is used.
      disagreeing += glm::dot(face, a.normal + b.normal + c.normal) <= 0 ? 1 : 0;
    }
    EXPECT_EQ(disagreeing, 0) << engine::PRIMITIVE_NAMES[p];
  }
}

TEST(PrimitiveMeshes, HaveTheUnitSizesTheSceneAssumes) {
  struct Case {
    Primitive primitive;
    engine::Vector3 extent;  // half size along x, y, z
  };
  const Case cases[] = {{Primitive::Box, {0.5f, 0.5f, 0.5f}},      {Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
                        {Primitive::Capsule, {0.5f, 1.0f, 0.5f}},  {Primitive::Cylinder, {0.5f, 1.0f, 0.5f}},
                        {Primitive::Cone, {0.5f, 0.5f, 0.5f}},     {Primitive::Quad, {0.5f, 0.5f, 0.0f}}};
  for (const Case& c : cases) {
    engine::Vector3 extent(0);
    // Keeps the largest distance from the origin on each axis, whichever side it lies on. A box
    // reaching from -0.5 to 0.5 gives 0.5, but one shifted to reach from 0 to 1 would give 1 and
    // fail.
    for (const auto& v : render::MakePrimitiveMesh(c.primitive).vertices) extent = glm::max(extent, glm::abs(v.position));
    EXPECT_NEAR(extent.x, c.extent.x, 1e-3f) << engine::PRIMITIVE_NAMES[static_cast<int>(c.primitive)];
    EXPECT_NEAR(extent.y, c.extent.y, 1e-3f) << engine::PRIMITIVE_NAMES[static_cast<int>(c.primitive)];
    EXPECT_NEAR(extent.z, c.extent.z, 1e-3f) << engine::PRIMITIVE_NAMES[static_cast<int>(c.primitive)];
  }
}

TEST(PictureAtlasSymbols, EachCoversPartOfItsCellAndLeavesTheCornersClear) {
  const render::PictureAtlas atlas = render::BuildPictureAtlas();
  const int cell = render::PictureAtlas::CELL;
  for (int p = 0; p < engine::BILLBOARD_PICTURE_COUNT; ++p) {
    // Pictures fill the atlas row by row: the remainder gives the column and the quotient the row,
    // so picture COLUMNS + 1 sits in the second column of the second row.
    const int x0 = (p % render::PictureAtlas::COLUMNS) * cell, y0 = (p / render::PictureAtlas::COLUMNS) * cell;
    // Takes coordinates within the cell. A pixel has four bytes, and the 3 added at the end
    // selects its alpha.
    auto alpha = [&](int x, int y) { return atlas.rgba[static_cast<size_t>(((y0 + y) * atlas.width + x0 + x) * 4 + 3)]; };
    int covered = 0;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) covered += alpha(x, y) > 128 ? 1 : 0;
    }
    // More than a twelfth of the cell must be opaque and less than nine tenths, which catches both
    // an empty picture and a filled square.
    EXPECT_GT(covered, cell * cell / 12) << engine::BILLBOARD_PICTURE_NAMES[p];
    EXPECT_LT(covered, cell * cell * 9 / 10) << engine::BILLBOARD_PICTURE_NAMES[p];
    EXPECT_EQ(alpha(0, 0), 0) << engine::BILLBOARD_PICTURE_NAMES[p];
    EXPECT_EQ(alpha(cell - 1, cell - 1), 0) << engine::BILLBOARD_PICTURE_NAMES[p];
    const engine::Vector4 uv = atlas.uv[static_cast<size_t>(p)];
    // x and z of the uv rectangle are its left and right edges as shares of the atlas width, so
    // their difference is exactly one cell.
    EXPECT_FLOAT_EQ(uv.z - uv.x, static_cast<float>(cell) / atlas.width);
  }
}

TEST(PictureAtlasSymbols, TheArrowPointsDown) {
  using engine::BillboardPicture;
  EXPECT_GT(render::PictureShape(BillboardPicture::Arrow, 0, -0.8f), 0);  // near the tip
  EXPECT_LT(render::PictureShape(BillboardPicture::Arrow, 0.6f, -0.8f), 0);
  EXPECT_GT(render::PictureShape(BillboardPicture::Arrow, 0.6f, -0.1f), 0);  // the head is wide at the top
}

// Codes are expected to stay SDL's own numbers, so anything comparing against them must use SDL's
// scancodes and button numbers.
TEST(SdlEventTranslation, PassesScancodesAndButtonsThroughAndDropsDuplicates) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  auto translated = render::TranslateEvent(key);
  ASSERT_TRUE(translated);
  EXPECT_EQ(translated->type, engine::InputEventType::KeyDown);
  EXPECT_EQ(translated->code, SDL_SCANCODE_W);
  // The same event again, now marked as the auto-repeat of a held key. Only this field changed, so
  // it alone must cause the empty result.
  key.key.repeat = 1;
  EXPECT_FALSE(render::TranslateEvent(key));

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONUP;
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.x = 10, click.button.y = 20;
  translated = render::TranslateEvent(click);
  ASSERT_TRUE(translated);
  EXPECT_EQ(translated->type, engine::InputEventType::MouseButtonUp);
  EXPECT_EQ(translated->code, SDL_BUTTON_RIGHT);
  EXPECT_EQ(translated->y, 20);
  click.button.which = SDL_TOUCH_MOUSEID;  // a touch pretending to be the mouse
  EXPECT_FALSE(render::TranslateEvent(click));

  SDL_Event focus{};
  // Window events share one type, and the kind of change is in a second field, so the translation
  // has to look at both.
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  translated = render::TranslateEvent(focus);
  ASSERT_TRUE(translated);
  EXPECT_EQ(translated->type, engine::InputEventType::FocusLost);
}

// Saves values that differ from each other, loads them into a new object, then damages one stored
// value to see Load repair it.
TEST(DisplaySettingsStore, RoundTripsAndRejectsImpossibleValues) {
  engine::Prefs::OpenInMemory();
  render::DisplaySettings s;
  s.fullscreen = true;
  s.vsync = false;
  s.width = 1600, s.height = 900;
  s.Save();
  const render::DisplaySettings loaded = render::DisplaySettings::Load();
  EXPECT_TRUE(loaded.fullscreen);
  EXPECT_FALSE(loaded.vsync);
  EXPECT_EQ(loaded.width, 1600);
  EXPECT_EQ(loaded.height, 900);
  // Writes the key directly, past Save, as a damaged store would hold it. A width of 12 must come
  // back as the default of a fresh DisplaySettings, not as 12 or the 1600 saved before.
  engine::Prefs::SetInt(render::DisplaySettings::WIDTH_KEY, 12);
  const render::DisplaySettings repaired = render::DisplaySettings::Load();
  EXPECT_EQ(repaired.width, render::DisplaySettings{}.width);
  engine::Prefs::Close();
}

// Goes through three situations in order: a bin folder with no content beside it, the same folder
// once the content exists, and no known executable folder. The first and last fall back to the
// source tree's content.
TEST(ContentLocation, PrefersTheInstalledContentBesideTheBinary) {
  testing_support::TempDir scratch;
  const fs::path prefix = scratch.path() / "usr";
  fs::create_directories(prefix / "bin");
  EXPECT_EQ(render::LocateContent(prefix / "bin"), fs::path(HH_SOURCE_CONTENT_DIR));
  // The earlier check must run before this line, because creating these folders is what changes
  // the answer for the same bin path.
  fs::create_directories(prefix / "share" / "hidehunt" / "content" / "levels");
  EXPECT_EQ(render::LocateContent(prefix / "bin"), prefix / "share" / "hidehunt" / "content");
  EXPECT_EQ(render::LocateContent(std::nullopt), fs::path(HH_SOURCE_CONTENT_DIR));
  // Has to be an ASSERT, since the next line dereferences the optional.
  ASSERT_TRUE(render::ExecutableDir());
  EXPECT_TRUE(fs::exists(*render::ExecutableDir() / "hidehunt_render_tests"));
}

}  // namespace
