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
#include "game/boot.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "presentation/view_rig.h"
#include "render/desktop.h"
#include "render/screenshot.h"
#include "support/temp_dir.h"
#include "ui/hud/match_hud.h"
#include "ui/hud/match_prompts.h"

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

// The shipped game, booted as the program boots it, for `frames` frames. With `play` the prompts
// confirm themselves, so the run goes from the lobby into a match on the first level.
Picture ShootGame(const std::string& name, int frames, bool play) {
  testing_support::TempDir data;
  Picture picture;
  {
    engine::Engine engine;
    hh::BootOptions boot;
    boot.dataDir = data.path();
    boot.contentDir = HH_SOURCE_CONTENT_DIR;
    auto services = hh::Boot(engine, boot);
    EXPECT_NE(services, nullptr);
    if (!services) return picture;
    hh::ViewRig::Create(engine);
    hh::MatchHud::Create(engine);
    if (play) hh::MatchPrompts::Create(engine).autoConfirmSeconds = 0.5f;
    picture = RunAndRead(engine, name, frames);
    EXPECT_EQ(hh::GameManager::Instance()->GameStateController->CurrentGameState() == hh::GameState::IN_GAME, play);
    services.reset();
  }
  engine::Prefs::Close();
  return picture;
}

int DistinctColours(const Picture& p, int y0, int y1) {
  std::vector<bool> seen(1 << 15);
  int distinct = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = At(p, x, y);
      const auto key = static_cast<size_t>(int(c.r * 31) << 10 | int(c.g * 31) << 5 | int(c.b * 31));
      if (!seen[key]) seen[key] = true, ++distinct;
    }
  }
  return distinct;
}

TEST(GameScreenshot, TheLobbyLooksOverTheFirstLevel) {
  const Picture picture = ShootGame("game_lobby.png", 30, false);
  ASSERT_EQ(picture.width, WIDTH);
  // The office seen from above fills the middle of the picture: walls, furniture and floor in
  // many shades, little of it sky.
  EXPECT_GT(DistinctColours(picture, HEIGHT / 4, HEIGHT), 100);
  auto sky = [](Rgb c) { return c.b > c.r + 0.15f; };
  EXPECT_LT(Count(picture, WIDTH / 4, HEIGHT / 3, 3 * WIDTH / 4, HEIGHT, sky), WIDTH * HEIGHT / 20);
  auto hudBlue = [](Rgb c) { return c.b > 0.8f && c.r < 0.45f && c.g > 0.55f; };
  EXPECT_EQ(Count(picture, WIDTH / 3, 0, 2 * WIDTH / 3, HEIGHT / 10, hudBlue), 0);  // no HUD strip in the lobby
}

TEST(GameScreenshot, AMatchIsSeenThroughThePlayersEyesUnderTheHud) {
  const Picture picture = ShootGame("game_match.png", 420, true);
  ASSERT_EQ(picture.width, WIDTH);
  // The HUD: the level strip with the humans' blue and the monsters' red marks at the top, the
  // health bar low on the left, the crosshair's white bars around the centre.
  auto blue = [](Rgb c) { return c.b > 0.8f && c.r < 0.45f && c.g > 0.55f; };
  auto red = [](Rgb c) { return c.r > 0.8f && c.g < 0.45f && c.b < 0.4f; };
  auto white = [](Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  EXPECT_GT(Count(picture, WIDTH / 3, 0, WIDTH / 2, HEIGHT / 10, blue), 40);
  EXPECT_GT(Count(picture, WIDTH / 2, 0, 2 * WIDTH / 3, HEIGHT / 10, red), 40);
  EXPECT_GT(Count(picture, 0, 9 * HEIGHT / 10, WIDTH / 4, HEIGHT, blue), 1000);
  EXPECT_GT(Count(picture, WIDTH / 2 - 12, HEIGHT / 2 - 12, WIDTH / 2 + 12, HEIGHT / 2 + 12, white), 20);
  // From eye height the lower part of the view is the level (floor, walls), not sky.
  auto sky = [](Rgb c) { return c.b > c.r + 0.15f; };
  const int lowerRows = WIDTH * (9 * HEIGHT / 10 - 2 * HEIGHT / 3);
  EXPECT_LT(Count(picture, 0, 2 * HEIGHT / 3, WIDTH, 9 * HEIGHT / 10, sky), lowerRows / 4);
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
