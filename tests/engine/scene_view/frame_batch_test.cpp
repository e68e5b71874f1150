/*
 * Checks how the batcher turns the objects of an engine, seen through one camera, into arrays
 * ready to draw. Tests place objects, call Build and count or inspect what landed in the batch:
 * meshes sorted by primitive into opaque and transparent arrays, particles, and triangles for
 * lines. The same batch is filled again by each Build, so a second call must replace the first
 * result and reuse its memory. One test uses two engines to show that they stay apart.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/frame_batch.h"
#include "engine/scene_view/line_renderer.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/particle_system.h"

using namespace engine;

namespace {

// A camera at the origin looking along +z, and helpers to put things in front of it.
struct BatchFixture : testing::Test {
  Engine engine;
  // Owned by the engine above and valid as long as it lives; SetUp fills it before each test.
  Camera* camera = nullptr;
  FrameBatcher batcher;
  FrameBatch batch;

  void SetUp() override { camera = &engine.CreateGameObject("Camera").AddComponent<Camera>(); }

  // Returns the renderer, still owned by the engine, so that a test can change it before Build
  // reads it.
  MeshRenderer& Mesh(Vector3 position, Primitive primitive = Primitive::Box, int layer = Layers::Default) {
    GameObject& o = engine.CreateGameObject("Mesh");
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    MeshRenderer& m = o.AddComponent<MeshRenderer>();
    m.primitive = primitive;
    return m;
  }
  // Counts one primitive's opaque instances; the arrays are indexed by the enum's value.
  size_t Opaque(Primitive p) const { return batch.opaque[static_cast<size_t>(p)].size(); }
  void Build() { batcher.Build(engine, *camera, batch); }
};

TEST_F(BatchFixture, GroupsVisibleMeshesByPrimitiveAndCullsWhatIsOutOfView) {
  Mesh(Vector3(0, 0, 5));
  Mesh(Vector3(1, 0, 6));
  Mesh(Vector3(0, 0, 5), Primitive::Sphere);
  Mesh(Vector3(0, 0, -5));      // behind the camera
  Mesh(Vector3(0, 0, 5000));    // beyond the far plane
  Mesh(Vector3(500, 0, 5));     // far to the side
  Build();
  EXPECT_EQ(Opaque(Primitive::Box), 2u);
  EXPECT_EQ(Opaque(Primitive::Sphere), 1u);
  // The three boxes out of view are counted, while the three meshes in view are not.
  EXPECT_EQ(batch.culled, 3);
}

TEST_F(BatchFixture, LeavesOutHiddenRenderersAndLayersTheCameraDoesNotDraw) {
  Mesh(Vector3(0, 0, 5)).shadowsOnly = true;
  Mesh(Vector3(0, 0, 5)).SetEnabled(false);
  Mesh(Vector3(0, 0, 5)).gameObject().SetActive(false);
  Mesh(Vector3(0, 0, 5), Primitive::Box, Layers::FPS);
  Mesh(Vector3(0, 0, 5), Primitive::Box, Layers::Player);
  // Each bit stands for a layer. All but FPS are drawn here, which leaves the Player box, since
  // the three on the Default layer are hidden in other ways.
  camera->cullingMask = ~(1u << Layers::FPS);
  Build();
  EXPECT_EQ(Opaque(Primitive::Box), 1u);  // the Player-layer box only
  camera->cullingMask = 1u << Layers::FPS;  // the weapon camera
  Build();
  // The FPS box alone. A count of 2 would mean that the first Build's box was still in the batch.
  EXPECT_EQ(Opaque(Primitive::Box), 1u);
}

TEST_F(BatchFixture, PutsSeeThroughSurfacesInTheirOwnBatchWithTheirLook) {
  MeshRenderer& glass = Mesh(Vector3(0, 0, 5), Primitive::Quad);
  // The alpha of 0.4 is what sends the quad to the transparent arrays.
  glass.look.color = Vector4(0.5f, 0.8f, 1, 0.4f);
  glass.look.pattern = SurfacePattern::Checker;
  glass.look.emissive = true;
  Build();
  ASSERT_EQ(batch.transparent[static_cast<size_t>(Primitive::Quad)].size(), 1u);
  const MeshInstance& instance = batch.transparent[static_cast<size_t>(Primitive::Quad)][0];
  // The shader parameters carry the look: x holds the pattern as a number and z is 1 for an
  // emissive surface.
  EXPECT_EQ(instance.params.x, static_cast<float>(SurfacePattern::Checker));
  EXPECT_EQ(instance.params.z, 1.0f);
  EXPECT_EQ(Vector3(instance.model[3]), Vector3(0, 0, 5));
}

TEST_F(BatchFixture, DrawsStaticBoxCollidersWithoutRenderersColouredByLayer) {
  GameObject& wall = engine.CreateGameObject("Wall");
  wall.SetLayer(Layers::Wall);
  wall.transform().SetPosition(Vector3(0, 0, 8));
  wall.AddComponent<BoxCollider>().SetSize(Vector3(4, 3, 0.2f));
  GameObject& floor = engine.CreateGameObject("Floor");
  floor.transform().SetPosition(Vector3(0, -1, 8));
  floor.AddComponent<BoxCollider>().SetWalkable(true);
  GameObject& trigger = engine.CreateGameObject("Trigger");
  trigger.transform().SetPosition(Vector3(0, 0, 8));
  trigger.AddComponent<BoxCollider>().SetIsTrigger(true);
  GameObject& crate = engine.CreateGameObject("Crate");  // moves with a body: not level geometry
  crate.transform().SetPosition(Vector3(0, 0, 8));
  crate.AddComponent<Rigidbody>();
  crate.AddComponent<BoxCollider>();
  GameObject& painted = engine.CreateGameObject("Painted");  // has its own look
  painted.transform().SetPosition(Vector3(0, 0, 8));
  painted.AddComponent<BoxCollider>();
  painted.AddComponent<MeshRenderer>().primitive = Primitive::Sphere;
  Build();
  const auto& boxes = batch.opaque[static_cast<size_t>(Primitive::Box)];
  // Only the wall and the floor qualify. The trigger, the crate with its body and the painted box,
  // drawn as a sphere by its renderer, add no box. The indices below rely on the wall coming
  // first, as it was created first.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Opaque(Primitive::Sphere), 1u);
  // The first column of the matrix is the box's x axis, so the wall's width of 4 appears there.
  EXPECT_EQ(Vector3(boxes[0].model[0]), Vector3(4, 0, 0));  // the unit cube stretched to the wall
  EXPECT_EQ(boxes[0].color, ColliderBoxLook(Layers::Wall, false).color);
  // The floor was made walkable, and that gives it the checker pattern.
  EXPECT_EQ(boxes[1].params.x, static_cast<float>(SurfacePattern::Checker));
}

TEST_F(BatchFixture, BreaksFiguresIntoTheirPartsAndHidesThemInFirstPerson) {
  GameObject& o = engine.CreateGameObject("Human");
  o.transform().SetPosition(Vector3(0, -1, 6));
  FigureModel& figure = o.AddComponent<FigureModel>();
  Build();
  // One instance for each part of the plan, which holds only while the whole figure is in view.
  EXPECT_EQ(batch.MeshCount(), figure.plan().parts.size());
  figure.shadowsOnly = true;
  Build();
  EXPECT_EQ(batch.MeshCount(), 0u);
}

TEST_F(BatchFixture, AddsParticlesAndCameraFacingLineStrips) {
  GameObject& smoke = engine.CreateGameObject("Smoke");
  smoke.transform().SetPosition(Vector3(0, 0, 5));
  ParticleSystem& particles = smoke.AddComponent<ParticleSystem>();
  particles.burstCount = 6;
  particles.Play();
  LineRenderer& tracer = engine.CreateGameObject("Tracer").AddComponent<LineRenderer>();
  tracer.Show(Vector3(-1, 0, 5), Vector3(1, 0, 5));
  // Set after Show and still in effect, because the widths are read when the batch is built.
  tracer.startWidth = tracer.endWidth = 0.2f;
  Build();
  // The engine has not stepped, so Play itself must have released the burst.
  EXPECT_EQ(batch.particles.size(), 6u);
  ASSERT_EQ(batch.lineTriangles.size(), 6u);  // one segment, two triangles
  // The line runs along x and the camera looks along z, so the strip widens along y, by half of
  // 0.2 to each side.
  for (const LineVertex& v : batch.lineTriangles) EXPECT_NEAR(std::abs(v.position.y), 0.1f, 1e-4f);
}

TEST_F(BatchFixture, SteadyFramesReuseTheirArrays) {
  // The boxes stand at x 0 to 4 and z 5 to 54, so the arrays have to grow during the first Build.
  for (int i = 0; i < 50; ++i) Mesh(Vector3(i % 5, 0, 5 + i));
  engine.CreateGameObject("Fig").AddComponent<FigureModel>().transform().SetPosition(Vector3(0, 0, 4));
  Build();
  const MeshInstance* boxes = batch.opaque[0].data();
  const size_t capacity = batch.opaque[0].capacity();
  for (int frame = 0; frame < 5; ++frame) {
    engine.Step(1 / 60.0f);
    Build();
  }
  // The same address and capacity after five more frames show that the array was refilled in place
  // and not allocated anew.
  EXPECT_EQ(batch.opaque[0].data(), boxes);
  EXPECT_EQ(batch.opaque[0].capacity(), capacity);
}

TEST(FrameBatchEngines, DrawOnlyTheCamerasOwnEngine) {
  Engine other;
  // Stands where this camera would see it if both engines shared one list of renderers.
  other.CreateGameObject("Elsewhere").AddComponent<MeshRenderer>().transform().SetPosition(Vector3(0, 0, 5));
  Engine engine;
  Camera& camera = engine.CreateGameObject("Camera").AddComponent<Camera>();
  FrameBatcher batcher;
  FrameBatch batch;
  batcher.Build(engine, camera, batch);
  EXPECT_EQ(batch.MeshCount(), 0u);
}

}  // namespace
