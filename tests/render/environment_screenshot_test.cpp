// Screenshots of the level's look under Mesa's software renderer, written to the build folder:
// the same level by day and by night (the night sky with its stars, the dimmer bluish light),
// and a blood splash in flight beside the stain an earlier one left on the floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/simple_pool.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_view/camera.h"
#include "picture_checks.h"
#include "presentation/light_manager.h"

namespace {

namespace fs = std::filesystem;
using render::Picture;
using render_test::Count;
using render_test::HEIGHT;
using render_test::Rgb;
using render_test::WIDTH;

// The render fixture level with a navigation mesh and a LightManager, the shipped templates
// and skies around it.
class EffectsShot {
 public:
  EffectsShot() {
    engine::Prefs::OpenInMemory();
    engine::InstallPhysics(engine);
    engine::InstallNavigation(engine);
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::RegisterContentTemplates(engine);
    engine.scenes().SetSceneBuilder([this](engine::Scene& scene, const std::string& key, std::string& error) {
      engine::Content::SetRoot(fs::path(HH_TEST_FIXTURES) / "render");
      const bool built = engine::BuildSceneFromContent(engine, scene, key, error);
      engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
      return built;
    });
    engine.scenes().LoadSceneAsync("EffectsLevel", [this](engine::Scene* scene) { loaded = scene != nullptr; });
  }
  ~EffectsShot() { engine::Prefs::Close(); }

  // Where a point of the world shows in the picture (top row 0).
  std::pair<int, int> PixelOf(const engine::Vector3& world) const {
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return {static_cast<int>(screen.x), HEIGHT - static_cast<int>(screen.y)};
  }

  engine::Engine engine;
  bool loaded = false;
};

float MeanLuminance(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += render_test::At(p, x, y).luminance();
  }
  return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

Picture ShootAtDisplayLevel(const std::string& name, int displayLevel) {
  EffectsShot shot;
  int frame = 0;
  const Picture picture = render_test::RunAndRead(shot.engine, name, 20, [&] {
    // Once the level is up, as the level's start would with the player on that level.
    if (++frame != 3) return;
    if (hh::LightManager* lights = shot.engine.FindObjectOfType<hh::LightManager>()) lights->SetupLight(displayLevel);
  });
  EXPECT_TRUE(shot.loaded);
  return picture;
}

TEST(EnvironmentScreenshot, ANightLevelHasADarkStarrySkyAndADimmerBluerLight) {
  const Picture day = ShootAtDisplayLevel("level_day.png", 1);
  const Picture night = ShootAtDisplayLevel("level_night.png", 3);
  ASSERT_EQ(night.width, WIDTH);
  const int skyRows = HEIGHT / 8;  // the camera looks a little down: the top rows are sky
  EXPECT_GT(MeanLuminance(day, 0, 0, WIDTH, skyRows), 0.45f);
  EXPECT_LT(MeanLuminance(night, 0, 0, WIDTH, skyRows), 0.1f);
  // Stars: points far brighter than the night sky around them, a few, not a haze.
  const int stars = Count(night, 0, 0, WIDTH, skyRows, [](Rgb c) { return c.luminance() > 0.3f; });
  EXPECT_GT(stars, 4);
  EXPECT_LT(stars, WIDTH * skyRows / 50);
  EXPECT_EQ(Count(day, 0, 0, WIDTH, skyRows, [](Rgb c) { return c.luminance() > 0.9f; }), 0);
  // The floor in the lower third: lit less, still seen, and in the moon's blue.
  const float dayFloor = MeanLuminance(day, 0, 2 * HEIGHT / 3, WIDTH, HEIGHT);
  const float nightFloor = MeanLuminance(night, 0, 2 * HEIGHT / 3, WIDTH, HEIGHT);
  EXPECT_LT(nightFloor, dayFloor * 0.6f);
  EXPECT_GT(nightFloor, 0.04f);
  const int bluish = Count(night, 0, 2 * HEIGHT / 3, WIDTH, HEIGHT, [](Rgb c) { return c.b > c.r + 0.02f; });
  EXPECT_GT(bluish, WIDTH * (HEIGHT / 3) / 2);
}

TEST(EnvironmentScreenshot, BloodSplashesInTheAirAndLeavesAStainOnTheFloor) {
  EffectsShot shot;
  const engine::Vector3 stain(-1.5f, 0, 1.5f), splash(1.8f, 1.6f, 0.5f);
  int frame = 0;
  auto spawn = [&](const engine::Vector3& at) {
    const engine::Template* blood = shot.engine.templates().Find("BloodController");
    ASSERT_NE(blood, nullptr);
    hh::SimplePool::Spawn(*blood, at, engine::IdentityRotation());
  };
  // The stain's splash 0.8 s before the picture (its stain fully shown), the other 0.1 s before.
  constexpr int FRAMES = 60;
  const Picture picture = render_test::RunAndRead(shot.engine, "blood.png", FRAMES, [&] {
    ++frame;
    if (frame == FRAMES - 48) spawn(stain + engine::Vector3(0, 1.2f, 0));
    if (frame == FRAMES - 6) spawn(splash);
  });
  ASSERT_TRUE(shot.loaded);
  ASSERT_EQ(picture.width, WIDTH);
  auto blood = [](Rgb c) { return c.r > 0.2f && c.r > 2.5f * c.g && c.r > 2.5f * c.b; };
  const auto [sx, sy] = shot.PixelOf(stain);
  EXPECT_GT(Count(picture, sx - 25, sy - 12, sx + 25, sy + 12, blood), 150) << "no stain around " << sx << "," << sy;
  const auto [px, py] = shot.PixelOf(splash);
  EXPECT_GT(Count(picture, px - 40, py - 40, px + 40, py + 40, blood), 15) << "no splash around " << px << "," << py;
  // Away from both, the floor is its own grey.
  EXPECT_EQ(Count(picture, 0, HEIGHT - 30, WIDTH / 5, HEIGHT, blood), 0);
}

}  // namespace
