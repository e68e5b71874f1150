// The smoke test of the desktop face: boot an engine on a small level, run the real desktop
// loop for a few frames under Mesa's software renderer and look at the picture it wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "picture_checks.h"
#include "render/desktop.h"
#include "render/screenshot.h"

namespace {

namespace fs = std::filesystem;
using render::Picture;

using render_test::At;
using render_test::Count;
using render_test::HEIGHT;
using render_test::Rgb;
using render_test::RunAndRead;
using render_test::WIDTH;

// Renders the fixture level for `frames` frames and reads the PNG back.
Picture Shoot(const std::string& name, int frames) {
  engine::Prefs::OpenInMemory();
  engine::Engine engine;
  engine::Content::SetRoot(fs::path(HH_TEST_FIXTURES) / "render");
  engine.scenes().SetSceneBuilder([&engine](engine::Scene& scene, const std::string& key, std::string& error) {
    return engine::BuildSceneFromContent(engine, scene, key, error);
  });
  bool loaded = false;
  engine.scenes().LoadSceneAsync("RenderLevel", [&loaded](engine::Scene* scene) { loaded = scene != nullptr; });
  const Picture picture = RunAndRead(engine, name, frames);
  EXPECT_TRUE(loaded);
  return picture;
}

TEST(ScreenshotSmoke, ShowsTheSkyTheLevelAndTheWeaponLayer) {
  const Picture picture = Shoot("render_smoke.png", 12);
  ASSERT_EQ(picture.width, WIDTH);
  ASSERT_EQ(picture.height, HEIGHT);

  // Not blank: many different colours.
  std::vector<bool> seen(1 << 15);
  int distinct = 0;
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
    const int key = (picture.rgb[i] >> 3) << 10 | (picture.rgb[i + 1] >> 3) << 5 | (picture.rgb[i + 2] >> 3);
    if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++distinct;
  }
  EXPECT_GT(distinct, 150);

  // The sky's gradient across the top rows: blue above, paler lower down.
  const Rgb top = At(picture, WIDTH / 2, 2);
  EXPECT_GT(top.b, top.r + 0.25f);
  EXPECT_GT(top.b, 0.6f);

  // The level: the red crate and the blue ball in the middle, the walls standing across the
  // horizon band (not sky-coloured there), the sunlit floor filling the lower part.
  auto red = [](Rgb c) { return c.r > 0.45f && c.g < 0.25f && c.b < 0.25f; };
  auto blue = [](Rgb c) { return c.b > 0.5f && c.r < 0.3f && c.g < 0.5f; };
  auto notSky = [](Rgb c) { return c.b < c.r + 0.15f; };
  auto floor = [](Rgb c) { return c.r > 0.5f && std::abs(c.r - c.b) < 0.2f && std::abs(c.r - c.g) < 0.1f; };
  EXPECT_GT(Count(picture, WIDTH / 4, HEIGHT / 3, 3 * WIDTH / 4, HEIGHT, red), 400);
  EXPECT_GT(Count(picture, 0, HEIGHT / 3, WIDTH / 2, HEIGHT, blue), 400);
  const int band = WIDTH * (HEIGHT * 45 / 100 - HEIGHT * 32 / 100);
  EXPECT_GT(Count(picture, 0, HEIGHT * 32 / 100, WIDTH, HEIGHT * 45 / 100, notSky), band * 7 / 10);
  const int lower = WIDTH * (HEIGHT - HEIGHT * 2 / 3);
  EXPECT_GT(Count(picture, 0, HEIGHT * 2 / 3, WIDTH, HEIGHT, floor), lower / 3);

  // The first-person layer is drawn over the world by its own camera, low on the right.
  auto green = [](Rgb c) { return c.g > c.r + 0.12f && c.g > c.b + 0.08f; };
  EXPECT_GT(Count(picture, WIDTH / 2, HEIGHT / 2, WIDTH, HEIGHT, green), 300);
}

TEST(ScreenshotSmoke, GivesTheSamePictureOnEveryRun) {
  const Picture first = Shoot("render_again_1.png", 6);
  const Picture second = Shoot("render_again_2.png", 6);
  ASSERT_EQ(first.rgb.size(), second.rgb.size());
  int different = 0;
  for (size_t i = 0; i < first.rgb.size(); ++i) different += std::abs(first.rgb[i] - second.rgb[i]) > 8 ? 1 : 0;
  EXPECT_LT(different, static_cast<int>(first.rgb.size() / 1000));  // within a tolerance of a few pixels
}

TEST(DesktopWithoutDisplay, ReportsItSoTheGameCanRunHeadless) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  engine::Engine engine;
  engine::LogCapture log;
  render::DesktopOptions options;
  options.frames = 1;
  EXPECT_EQ(render::RunDesktop(engine, options), render::DESKTOP_NO_DISPLAY);
  EXPECT_TRUE(log.Contains("No display"));
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
