// The look sensitivity and pitch limits come from the game manager's content; every bad value is
// an error naming the field and keeps its default.

#include <gtest/gtest.h>

#include "controls/camera_config.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/game_fixture.h"

namespace {

// Camera tables are parsed from JSON text and turned into a config here, while whatever is refused
// gathers in the context the caller passes in. The tests therefore look in two places, the
// returned config for values and the context for errors, and one last test boots a game to check
// which config is in force.
hh::CameraConfig Read(const char* json, engine::LoadContext& context, engine::GameObject& object) {
  return hh::ReadCameraConfig(context, object, engine::Json::parse(json), "CameraConfig");
}

TEST(CameraConfigTest, ReadsTheTableAndRefusesWhatWouldBreakTheLook) {
  engine::Engine engine;
  engine::GameObject& object = engine.CreateGameObject("GameManager");
  {
    engine::LoadContext context(engine, "Main.json");
    const hh::CameraConfig c =
        Read(R"({"CameraConfig": {"sensitivityX": 40, "sensitivityY": 3, "minimumY": -80, "maximumY": 30}})", context,
             object);
    EXPECT_TRUE(context.ok()) << context.ErrorText();
    EXPECT_FLOAT_EQ(c.sensitivityX, 40);
    EXPECT_FLOAT_EQ(c.sensitivityY, 3);
    EXPECT_FLOAT_EQ(c.MinimumY(), -80);
    EXPECT_FLOAT_EQ(c.MaximumY(), 30);
  }
  struct Case {
    const char* json;
    const char* field;
  };
  // Zero is refused as well as negatives for a sensitivity. The fourth row is about order: a
  // minimum of 40 above a maximum of 10 is reported under minimumY.
  const Case cases[] = {
      {R"({"CameraConfig": {"sensitivityX": 0}})", "sensitivityX"},
      {R"({"CameraConfig": {"sensitivityY": -1}})", "sensitivityY"},
      {R"({"CameraConfig": {"minimumY": -120}})", "minimumY"},
      {R"({"CameraConfig": {"minimumY": 40, "maximumY": 10}})", "minimumY"},
      {R"({"CameraConfig": 5})", "CameraConfig"},
  };
  const hh::CameraConfig defaults;
  for (const Case& c : cases) {
    // Errors stay in a context, so each case gets a new one; a shared one would let an earlier
    // fault satisfy a later case.
    engine::LoadContext context(engine, "Main.json");
    const hh::CameraConfig read = Read(c.json, context, object);
    ASSERT_FALSE(context.ok()) << c.json;
    EXPECT_NE(context.ErrorText().find(c.field), std::string::npos) << context.ErrorText();
    EXPECT_FLOAT_EQ(read.MinimumY(), defaults.MinimumY()) << c.json;
    EXPECT_FLOAT_EQ(read.sensitivityX, defaults.sensitivityX) << c.json;
  }
}

TEST(CameraConfigTest, TheTableInForceIsTheGameManagers) {
  testing_support::GameFixture f([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; });
  ASSERT_TRUE(f.booted);
  // Addresses are compared, not values: the active config must be the game's own object, which is
  // why the write to sensitivityX below shows through Active().
  EXPECT_EQ(&hh::CameraConfig::Active(), &f.game().cameraConfig);
  f.game().cameraConfig.sensitivityX = 12;
  EXPECT_FLOAT_EQ(hh::CameraConfig::Active().SensitivityX(), 12);
  hh::CameraConfig::Active().SetScope(true);
  // The getter applies the scope factor and the field does not.
  EXPECT_FLOAT_EQ(hh::CameraConfig::Active().SensitivityX(), 12 * hh::CameraConfig::SCOPE_FACTOR);
}

}  // namespace
