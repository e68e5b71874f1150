// Day and night per level, the sky's swap, and the material animators.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animator.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/frame_batch.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/render_settings.h"
#include "presentation/auto_random_value.h"
#include "presentation/light_manager.h"
#include "presentation/material_modifiers.h"
#include "presentation/skybox_manager.h"
#include "support/temp_dir.h"

namespace {

using hh::SkyboxType;

// The sky repeats every four levels: remainders 1 and 2 give day, 3 and 0 give night. So 99 = 4 *
// 24 + 3 is a night and 101 = 4 * 25 + 1 is a day. Levels 0 and -1, below the first level, are
// expected to be nights too.
TEST(DayAndNight, DisplayLevelsGoTwoDaysThenTwoNights) {
  struct Case {
    int displayLevel;
    SkyboxType sky;
  };
  const Case cases[] = {{1, SkyboxType::DAY},   {2, SkyboxType::DAY},   {3, SkyboxType::NIGHT}, {4, SkyboxType::NIGHT},
                        {5, SkyboxType::DAY},   {6, SkyboxType::DAY},   {7, SkyboxType::NIGHT}, {8, SkyboxType::NIGHT},
                        {99, SkyboxType::NIGHT}, {101, SkyboxType::DAY}, {0, SkyboxType::NIGHT}, {-1, SkyboxType::NIGHT}};
  // The level is streamed because a failed EXPECT goes on with the loop, and the message then
  // tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(hh::SkyboxTypeFor(c.displayLevel), c.sky) << c.displayLevel;
}

// The engine and its "Environment" object stay alive for the whole test, and settings and lights
// are plain pointers to components on that object. LightManager writes into the RenderSettings
// beside it, so the tests drive one and read the other through look().
class LevelLightTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  LevelLightTest() {
    // The root is static state that outlives this fixture, so it is set anew here before the
    // templates are registered and the first sky is read.
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::RegisterContentTemplates(engine);
    engine::GameObject& level = engine.CreateGameObject("Environment");
    settings = &level.AddComponent<engine::RenderSettings>();
    lights = &level.AddComponent<hh::LightManager>();
    engine.Step(FRAME);  // Start: no game manager, so display level 1
    engine.Step(FRAME);  // the sky has loaded
  }
  // Returns the live environment, not a snapshot: a test that compares before and after must copy
  // the values first.
  const engine::RenderEnvironment& look() const { return settings->environment; }

  engine::Engine engine;
  engine::RenderSettings* settings = nullptr;
  hh::LightManager* lights = nullptr;
};

TEST_F(LevelLightTest, TheLevelStartsInDaylightUnderTheDaySky) {
  EXPECT_EQ(lights->SkyboxType, SkyboxType::DAY);
  // Compared with the component's own field, so retuning the colour does not break the test.
  EXPECT_EQ(look().ambientLight, lights->AmbientDay);
  EXPECT_EQ(look().fogEndDistance, hh::LightManager::DAY_FOG_END);
  ASSERT_NE(hh::SkyboxManager::Instance(), nullptr);
  ASSERT_NE(hh::SkyboxManager::Instance()->loaded(), nullptr);
  EXPECT_EQ(hh::SkyboxManager::Instance()->loaded()->name, "SkyDay");
  EXPECT_EQ(look().stars, 0);
  EXPECT_GT(look().skyTop.z, 0.6f);  // a blue sky
}

TEST_F(LevelLightTest, ANightLevelSwapsTheSkyOnTheNextFrameAndDimsTheLight) {
  // Taken by value, since the check after SetupLight would otherwise compare the live sky with
  // itself.
  const engine::Vector4 daySky = look().skyTop;
  const float daySun = look().sunIntensity;
  // Level 3 is the first night of the four-level pattern.
  lights->SetupLight(3);
  EXPECT_EQ(lights->SkyboxType, SkyboxType::NIGHT);
  // Ambient light and fog change inside SetupLight itself; the sky's colours and stars wait for
  // the loaded material.
  EXPECT_EQ(look().ambientLight, lights->AmbientNight);
  EXPECT_EQ(look().fogEndDistance, hh::LightManager::NIGHT_FOG_END);
  hh::SkyboxManager& skies = *hh::SkyboxManager::Instance();
  EXPECT_EQ(skies.loaded(), nullptr);  // the day sky is released while the night one loads
  EXPECT_TRUE(skies.loading());
  // Until the night sky lands, the old colours stay in the environment, so the swap shows no empty
  // sky.
  EXPECT_EQ(look().skyTop, daySky);
  engine.Step(FRAME);
  ASSERT_NE(skies.loaded(), nullptr);
  EXPECT_EQ(skies.loaded()->name, "SkyNight");
  EXPECT_LT(look().skyTop.z, 0.2f);
  EXPECT_EQ(look().stars, 1);
  EXPECT_LT(look().sunIntensity, daySun);  // the moon lights less than the sun
  EXPECT_LT(engine::Vector3(look().ambientLight).x, engine::Vector3(lights->AmbientDay).x);
}

TEST_F(LevelLightTest, OnlyTheLastOfTwoQuickSkiesLands) {
  hh::SkyboxManager& skies = *hh::SkyboxManager::Instance();
  // Both requests come before a step, so neither has landed when the second is made. The first
  // must be dropped, or it could overwrite the day sky later.
  skies.SetSkybox(1);
  skies.SetSkybox(0);
  engine.Step(FRAME);
  // A second step gives the dropped request time to land, so a late overwrite would show in the
  // checks below.
  engine.Step(FRAME);
  ASSERT_NE(skies.loaded(), nullptr);
  EXPECT_EQ(skies.loaded()->name, "SkyDay");
  EXPECT_EQ(look().stars, 0);
  engine::LogCapture log;
  skies.SetSkybox(7);
  EXPECT_TRUE(log.Contains("no sky number 7"));
  EXPECT_EQ(skies.loaded()->name, "SkyDay");  // an unknown sky changes nothing
}

TEST(SkyboxAsset, ABrokenSkyIsLoggedWithItsFileAndFieldAndKeepsTheRest) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // Load reads it. Two fields are bad, a colour with two numbers and a star value of 9; fogColor
  // is good.
  std::ofstream(dir / "data/Odd.json") << R"({"skyTop": [0.1, 0.2], "stars": 9, "fogColor": [0.1, 0.1, 0.1]})";
  engine::Content::SetRoot(dir.path());
  engine::LogCapture log;
  const std::optional<hh::SkyboxMaterial> sky = hh::SkyboxMaterial::Load("Odd");
  ASSERT_TRUE(sky);
  // A rejected field keeps the value of a default-built material, while the load as a whole still
  // succeeds.
  EXPECT_EQ(sky->skyTop, hh::SkyboxMaterial{}.skyTop);
  EXPECT_EQ(sky->stars, 0);
  EXPECT_NEAR(sky->fogColor.x, 0.1f, 1e-6f);
  const std::string file = (dir / "data/Odd.json").string();
  EXPECT_TRUE(log.Contains(file + ": field 'skyTop'")) << testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains(file + ": field 'stars'"));
  EXPECT_FALSE(hh::SkyboxMaterial::Load("Missing"));
  // Names with a path in them are refused, although this one does not lead to an existing file
  // either; the log check below tells the two refusals apart.
  EXPECT_FALSE(hh::SkyboxMaterial::Load("../Odd"));
  EXPECT_TRUE(log.Contains("not a plain file name"));
  // Puts the static root back for the tests that run after this one, before the temporary
  // directory goes away.
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
}

// --- Material animators ----------------------------------------------------------------------

TEST(MaterialAnimators, ARandomColourHasTheFixedSaturationAndValueAndKeepsTheOpacity) {
  engine::Engine engine;
  // A fixed seed makes the twenty colours the same on every run.
  engine::Random::InitState(3);
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& o = engine.CreateGameObject("Chair");
    engine::MeshRenderer& mesh = o.AddComponent<engine::MeshRenderer>();
    // Set before the modifier is added, because the modifier recolours the mesh during
    // AddComponent: the colour is read back below without a step.
    mesh.look.color.w = 0.5f;
    o.AddComponent<hh::MaterialModifier>();
    const engine::Vector4 c = mesh.look.color;
    // In HSV the largest channel is the value, and the spread divided by it is the saturation.
    // With 0.87 and 0.25 the smallest channel is 0.87 * 0.75 = 0.6525, whatever the hue.
    const float high = std::max({c.x, c.y, c.z}), low = std::min({c.x, c.y, c.z});
    EXPECT_NEAR(high, 0.87f, 1e-4f);                // value
    EXPECT_NEAR((high - low) / high, 0.25f, 1e-4f);  // saturation
    EXPECT_EQ(c.w, 0.5f);
  }
  engine::GameObject& fixed = engine.CreateGameObject("Fixed");
  engine::MeshRenderer& mesh = fixed.AddComponent<engine::MeshRenderer>();
  // An inactive object holds back Awake, which leaves time to clear isRandom before the colour is
  // chosen.
  fixed.SetActive(false);
  hh::MaterialModifier& m = fixed.AddComponent<hh::MaterialModifier>();
  m.isRandom = false;
  fixed.SetActive(true);  // Awake on activation, with the field as set
  // Without randomness the hue is 0, a red, with the same saturation and value.
  EXPECT_EQ(mesh.look.color, hh::ColorFromHsv(0, 0.25f, 0.87f));
}

TEST(MaterialAnimators, AValuePingPongsByAStepPerFrame) {
  engine::Engine engine;
  engine::GameObject& o = engine.CreateGameObject("Glass");
  engine::MeshRenderer& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.look.color.w = 0;
  hh::MaterialValueModifier& m = o.AddComponent<hh::MaterialValueModifier>();
  // This name reaches the opacity, color.w, which starts at the lower bound.
  m.propertyName = "_Alpha";
  m.valueMin = 0, m.valueMax = 1, m.speed = 0.1f;
  engine.Step(1 / 60.0f);  // Start reads the value, then the first step
  // Starts at 2 because the step above was the first: ten steps of 0.1 lead from 0 to 1.
  for (int frame = 2; frame <= 10; ++frame) engine.Step(1 / 60.0f);
  EXPECT_FLOAT_EQ(mesh.look.color.w, 1);  // ten frames up
  // The direction lives in the sign of speed, so the field itself changes when the value reaches a
  // bound.
  EXPECT_LT(m.speed, 0);                  // and turning back
  engine.Step(1 / 60.0f);
  EXPECT_NEAR(mesh.look.color.w, 0.9f, 1e-5f);
  // Three more frames, however long each: it steps per frame, not per second.
  for (int frame = 0; frame < 3; ++frame) engine.Step(1 / 30.0f);
  // 0.9 less three steps of 0.1; scaling by the doubled frame time would have moved it further.
  EXPECT_NEAR(mesh.look.color.w, 0.6f, 1e-5f);
}

TEST(MaterialAnimators, AnUnknownPropertyIsReportedAndLeftAlone) {
  engine::Engine engine;
  engine::GameObject& o = engine.CreateGameObject("Sign");
  engine::MeshRenderer& mesh = o.AddComponent<engine::MeshRenderer>();
  hh::MaterialValueModifier& m = o.AddComponent<hh::MaterialValueModifier>();  // "_MainTex" is no float
  // Opened before the first step, so a report made in Start is caught as well.
  engine::LogCapture log;
  const engine::SurfaceLook before = mesh.look;
  engine.Step(1 / 60.0f);
  engine.Step(1 / 60.0f);
  EXPECT_TRUE(log.Contains("no surface property '_MainTex' in material slot 0"));
  EXPECT_EQ(mesh.look.color, before.color);
  EXPECT_EQ(m.value, 0);
}

TEST(MaterialAnimators, AScrollingSurfaceSlidesItsPatternBySpeedTimesFrameTimeIntoWhatIsDrawn) {
  engine::Engine engine;
  engine::GameObject& o = engine.CreateGameObject("Belt");
  engine::GameObject& eye = engine.CreateGameObject("Camera");
  eye.transform().SetPosition({0, 0, -5});  // looking down +z at the belt
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  o.AddComponent<engine::MeshRenderer>();
  // Slots count the renderers of one object in the order they were added, from 0.
  engine::MeshRenderer& belt = o.AddComponent<engine::MeshRenderer>();  // slot 1
  belt.look.patternOffset = {0.25f, 0};
  hh::AutoScrollUV& scroll = o.AddComponent<hh::AutoScrollUV>();
  scroll.targetMaterialSlot = 1;
  scroll.scrollSpeed = {0.5f, -2};
  engine.Step(1 / 60.0f);  // Start reads the offset, then the first step
  for (int frame = 0; frame < 9; ++frame) engine.Step(1 / 60.0f);
  engine.Step(1 / 30.0f);  // a long frame moves it twice as far
  // 10/60 + 1/30 is 0.2 seconds, so x goes from 0.25 to 0.35 and y from 0 to -0.4. The offset is
  // not wrapped into 0..1.
  const float seconds = 10 / 60.0f + 1 / 30.0f;
  EXPECT_NEAR(belt.look.patternOffset.x, 0.25f + 0.5f * seconds, 1e-5f);
  EXPECT_NEAR(belt.look.patternOffset.y, -2 * seconds, 1e-5f);
  EXPECT_EQ(o.GetComponent<engine::MeshRenderer>()->look.patternOffset, engine::Vector2(0)) << "slot 0 stays";

  engine::FrameBatch batch;
  engine::FrameBatcher().Build(engine, camera, batch);
  const auto& boxes = batch.opaque[static_cast<size_t>(engine::Primitive::Box)];
  // An ASSERT, because the indexing below needs both instances; a renderer with an unchanged
  // primitive is batched as a box.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(engine::Vector2(boxes[0].patternOffset), engine::Vector2(0));
  EXPECT_EQ(engine::Vector2(boxes[1].patternOffset), belt.look.patternOffset) << "the drawn instance carries it";
}

TEST(MaterialAnimators, AScrollWithNoSuchOffsetIsReportedAndLeftAlone) {
  engine::Engine engine;
  engine::GameObject& o = engine.CreateGameObject("Sign");
  engine::MeshRenderer& mesh = o.AddComponent<engine::MeshRenderer>();
  hh::AutoScrollUV& scroll = o.AddComponent<hh::AutoScrollUV>();
  scroll.propertyName = "_BumpMap";
  // A speed other than zero, so an unmoved offset proves that the name was refused.
  scroll.scrollSpeed = {1, 1};
  engine::LogCapture log;
  engine.Step(1 / 60.0f);
  engine.Step(1 / 60.0f);
  EXPECT_TRUE(log.Contains("no surface offset '_BumpMap' in material slot 0"));
  EXPECT_EQ(mesh.look.patternOffset, engine::Vector2(0));
}

TEST(AutoRandomValueOnAClip, PicksAValueOnceIntoTheClipUnlessItWasLeftOrHoldsTheStopValue) {
  engine::Engine engine;
  engine::Random::InitState(5);
  engine::GameObject& o = engine.CreateGameObject("Monster");
  engine::Animator& animator = o.AddComponent<engine::Animator>();
  hh::AutoRandomValue& pick = o.AddComponent<hh::AutoRandomValue>();
  pick.stateName = "Taunt";
  pick.valueParameter = "TauntOption";
  // The stop value lies outside 1..3, so it can never be mistaken for a pick.
  pick.minValue = 1, pick.maxValue = 3, pick.stopValue = 9;
  pick.transitionParameter = "Action";
  pick.percentCompleteBeforeCallTrigger = 0.5f;
  // The moment of the pick in seconds, taken from the clip's real length so that the test follows
  // the content.
  const float half = 0.5f * animator.controller().ClipLength("Taunt", 1);
  // Steps at a fixed 1/60 until the sum reaches the given time, so it may overshoot by up to about
  // a frame.
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.0f) engine.Step(1 / 60.0f);
  };

  animator.SetTrigger("Taunt");
  run(half * 0.5f);
  EXPECT_EQ(animator.GetInteger("TauntOption"), 0);  // not yet
  // Together the two runs cover 1.1 * half, about 55% of the clip and just past the 50% mark.
  run(half * 0.6f);
  const int picked = animator.GetInteger("TauntOption");
  EXPECT_GE(picked, 1);
  EXPECT_LE(picked, 3);

  // Leaving the clip before the moment: nothing is picked.
  animator.SetInteger("TauntOption", 0);
  // The parameter was put back to 0, outside 1..3, so a new pick would show.
  animator.SetTrigger("Taunt");
  run(2 / 60.0f);
  animator.SetTrigger("Attack");
  // Long enough to pass the moment at which the pick would have come, had the clip gone on.
  run(half + 0.1f);
  EXPECT_EQ(animator.GetInteger("TauntOption"), 0);

  // Holding the stop value: nothing is picked either.
  run(2.0f);
  // Set before the clip starts, since the component compares the parameter with stopValue when the
  // moment comes.
  animator.SetInteger("TauntOption", 9);
  animator.SetTrigger("Taunt");
  run(half + 0.1f);
  EXPECT_EQ(animator.GetInteger("TauntOption"), 9);
}

}  // namespace
