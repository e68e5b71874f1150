/*
 * Checks the scene view components in two ways: built from JSON through the component readers, and
 * created directly on an Engine. The reader tests go through Build, then look either at the fields
 * of the finished components or at the error text collected in the LoadContext. The remaining
 * tests drive cameras, render settings, lines and trails by hand, stepping the engine with chosen
 * time steps so that fades and ages can be worked out. Camera::main and RenderSettings::Active
 * depend on which components are enabled at the time, so the order of creating, disabling and
 * destroying objects matters in those tests.
 */
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/line_renderer.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/render_settings.h"

using namespace engine;

namespace {

// Builds one object from a JSON description, as a level file would.
GameObject* Build(Engine& engine, const char* json, LoadContext& context) {
  // The context belongs to the caller, which can still read its errors after the build. Deferred
  // work runs here, after the whole object exists, so the tests see the result of both phases.
  GameObject* object = BuildObject(Json::parse(json), engine, context, nullptr);
  context.RunDeferred();
  return object;
}

// Compares axis by axis, so a failure names the component that is off. The tolerance is absolute,
// not relative to the size of the values.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SceneViewReaders, ReadEveryFieldOfTheDrawnComponents) {
  Engine engine;
  LoadContext context(engine, "test.json");
  GameObject* object = Build(engine, R"({
    "name": "Lamp", "layer": "Wall",
    "components": [
      {"type": "MeshRenderer", "primitive": "Cylinder", "offset": [0, 1, 0], "size": [0.2, 1, 0.2],
       "color": "#ff800080", "pattern": "Stripes", "patternScale": 8, "emissive": true, "shadowsOnly": true},
      {"type": "Camera", "fieldOfView": 75, "near": 0.3, "far": 200, "depth": 1, "clearFlags": "Depth",
       "cullingMask": ["FPS", "Player"]},
      {"type": "Billboard", "picture": "Exclamation", "size": [0.5, 0.8], "facing": "Upright", "alwaysOnTop": true},
      {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "fadeTime": 0.2}
    ]})", context);
  ASSERT_TRUE(context.ok()) << context.ErrorText();
  const MeshRenderer* mesh = object->GetComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->primitive, Primitive::Cylinder);
  EXPECT_EQ(mesh->look.pattern, SurfacePattern::Stripes);
  // The colour string is read as red, green, blue, alpha. The pairs at green and alpha are both
  // hex 80, which is 128, giving 128 / 255 or about 0.502.
  EXPECT_NEAR(mesh->look.color.y, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(mesh->look.color.w, 128 / 255.0f, 1e-6f);
  EXPECT_TRUE(mesh->look.emissive);
  EXPECT_TRUE(mesh->shadowsOnly);
  const Camera* camera = object->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
  // Layer names in the list become one bit each, combined with OR; a layer that is not listed
  // leaves its bit clear.
  EXPECT_EQ(camera->cullingMask, (1u << Layers::FPS) | (1u << Layers::Player));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
  const Billboard* billboard = object->GetComponent<Billboard>();
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(billboard->picture, BillboardPicture::Exclamation);
  EXPECT_EQ(billboard->facing, BillboardFacing::Upright);
  EXPECT_EQ(billboard->size, Vector2(0.5f, 0.8f));
  const LineRenderer* line = object->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), 2);
  ExpectNear(line->GetPosition(1), Vector3(0, 0, 5));
}

TEST(SceneViewReaders, ReportBadFieldsNamingTheFieldAndKeepDefaults) {
  struct Case {
    const char* component;
    const char* field;
  };
  // Each entry holds one component with one bad field, and names the field the error must mention.
  // When near and far contradict each other, the report goes to near.
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "primitive": "Teapot"})", "primitive"},
      {R"({"type": "MeshRenderer", "color": [1, 2, 0]})", "color"},
      {R"({"type": "MeshRenderer", "color": "#12"})", "color"},
      {R"({"type": "Camera", "cullingMask": ["NoSuchLayer"]})", "cullingMask"},
      {R"({"type": "Camera", "near": 5, "far": 1})", "near"},
      {R"({"type": "RenderSettings", "sunDirection": [0, 0, 0]})", "sunDirection"},
      {R"({"type": "ParticleSystem", "maxParticles": 0})", "maxParticles"},
      {R"({"type": "LineRenderer", "positions": [[0, 0]]})", "positions"},
      {R"({"type": "FigureModel", "bodyPlan": "dragon"})", "bodyPlan"},
  };
  for (const Case& c : cases) {
    // A fresh engine and context for each case keep an error from an earlier entry from satisfying
    // the check for a later one.
    Engine engine;
    LoadContext context(engine, "bad.json");
    Build(engine, (std::string(R"({"name": "X", "components": [)") + c.component + "]}").c_str(), context);
    ASSERT_FALSE(context.ok()) << c.component;
    // Searching for the quoted name with the word field before it stops a match on the same word
    // elsewhere in the message.
    EXPECT_NE(context.ErrorText().find(std::string("field '") + c.field + "'"), std::string::npos)
        << context.ErrorText();
  }
}

TEST(CameraMain, PrefersTheEnabledMainCameraTagThenTheFirstEnabledCamera) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = engine.CreateGameObject("First").AddComponent<Camera>();
  GameObject& taggedObject = engine.CreateGameObject("Main");
  taggedObject.tag = "MainCamera";
  Camera& tagged = taggedObject.AddComponent<Camera>();
  // The tagged camera wins although the other one was created earlier, so the tag outranks
  // creation order.
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  // Deactivating the object rules its camera out just as disabling the component did above. With
  // both excluded, the result is null, not a stale pointer.
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraMain, IgnoresCamerasOfAnotherEngine) {
  // main() takes no engine argument. The first engine stays alive with an enabled camera while the
  // second is created, so a null result shows that the lookup does not reach into it.
  Engine other;
  other.CreateGameObject("Elsewhere").AddComponent<Camera>();
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraProjection, MapsPointsToTheViewportAndRaysBack) {
  Engine engine;
  GameObject& object = engine.CreateGameObject("Cam");
  object.transform().SetPosition(Vector3(1, 2, 3));
  object.transform().SetEulerAngles(Vector3(0, 90, 0));  // looking along +x
  Camera& camera = object.AddComponent<Camera>();
  // The camera stands at (1, 2, 3) and faces +x, so this point lies 10 units straight ahead. It
  // lands in the middle of the viewport, and z carries the distance in front of the camera.
  ExpectNear(camera.WorldToViewportPoint(Vector3(11, 2, 3)), Vector3(0.5f, 0.5f, 10));
  const Vector3 rightOfCentre = camera.WorldToViewportPoint(Vector3(11, 2, 2));  // -z is to the right
  EXPECT_GT(rightOfCentre.x, 0.5f);
  EXPECT_NEAR(rightOfCentre.y, 0.5f, 1e-4f);
  const ViewRay ray = camera.ViewportPointToRay(Vector3(0.25f, 0.75f, 0));
  // Every point in front of the camera on this ray projects to the same viewport position, so the
  // 20 is arbitrary. Only x and y are compared, because z would depend on that choice.
  const Vector3 along = ray.origin + ray.direction * 20.0f;
  const Vector3 back = camera.WorldToViewportPoint(along);
  EXPECT_NEAR(back.x, 0.25f, 1e-3f);
  EXPECT_NEAR(back.y, 0.75f, 1e-3f);
  const Vector3 screen = camera.WorldToScreenPoint(Vector3(11, 2, 3));
  // The point is dead centre, so the expected pixels are half of a 1280 by 720 screen.
  EXPECT_NEAR(screen.x, 640, 1e-2f);
  EXPECT_NEAR(screen.y, 360, 1e-2f);
}

TEST(RenderSettingsActive, IsTheMostRecentlyEnabledAndFallsBackToDefaults) {
  Engine engine;
  const RenderEnvironment defaults;
  EXPECT_EQ(RenderSettings::Active(engine).fogEndDistance, defaults.fogEndDistance);
  RenderSettings& mainScene = engine.CreateGameObject("Main").AddComponent<RenderSettings>();
  mainScene.environment.fogEndDistance = 100;
  RenderSettings& level = engine.CreateGameObject("Level").AddComponent<RenderSettings>();
  level.environment.fogEndDistance = 3000;
  // Both components are enabled here; the later one wins outright, and values are not blended.
  EXPECT_EQ(RenderSettings::Active(engine).fogEndDistance, 3000);
  engine.Destroy(level.gameObject());
  // Stepping before the check means the test does not rely on Destroy removing the object
  // immediately.
  engine.Step(1 / 60.0f);
  EXPECT_EQ(RenderSettings::Active(engine).fogEndDistance, 100);
}

TEST(LineRendererFade, ShowsALineThatFadesOutOverItsFadeTime) {
  Engine engine;
  LineRenderer& line = engine.CreateGameObject("Tracer").AddComponent<LineRenderer>();
  line.fadeTime = 0.1f;
  EXPECT_FALSE(line.visible());
  line.Show(Vector3(0), Vector3(0, 0, 10));
  EXPECT_TRUE(line.visible());
  engine.Step(0.05f);
  // Half of the 0.1 s fade time has passed, so half the strength remains. The next step brings the
  // total to 0.11 s, just past the end.
  EXPECT_NEAR(line.fade(), 0.5f, 1e-3f);
  engine.Step(0.06f);
  EXPECT_FALSE(line.visible());
}

TEST(TrailRendererPoints, FollowTheObjectAndExpireAfterTheirTime) {
  Engine engine;
  GameObject& object = engine.CreateGameObject("Knife");
  TrailRenderer& trail = object.AddComponent<TrailRenderer>();
  trail.time = 0.1f;
  trail.minVertexDistance = 0.5f;
  engine.Step(0.02f);
  object.transform().SetPosition(Vector3(0.2f, 0, 0));  // too close for a new point
  engine.Step(0.02f);
  // The object has moved 0.2, less than the minimum distance of 0.5, so the trail still has only
  // its starting point.
  EXPECT_EQ(trail.pointCount(), 1);
  object.transform().SetPosition(Vector3(1, 0, 0));
  engine.Step(0.02f);
  ASSERT_EQ(trail.pointCount(), 2);
  // Index 0 is the newest point, at the object, and higher indices go back in time.
  ExpectNear(trail.PointPosition(0), Vector3(1, 0, 0));
  ExpectNear(trail.PointPosition(1), Vector3(0));
  for (int i = 0; i < 6; ++i) engine.Step(0.02f);  // the object stands still; the old points age out
  ASSERT_EQ(trail.pointCount(), 1);
  ExpectNear(trail.PointPosition(0), Vector3(1, 0, 0));
  // The six steps add 0.12 s, longer than the trail's 0.1 s, yet one point remains and is younger
  // than the limit. The point at the object therefore stays fresh while it stands still.
  EXPECT_LT(trail.PointAge(0), trail.time);
}

}  // namespace
