#pragma once
// The scene the renderer is measured on: the first shipped level with real geometry (drawn from
// its box colliders, as the game draws it) with 40 characters standing in it, a procedural
// figure on each, every body plan among them and all running, a few smoke columns, and the two
// cameras of play (the world seen from above the level, and the first-person weapon layer).
// Header-only so the benchmark and the tests share it.

#include <algorithm>
#include <array>
#include <string_view>

#include "../fixtures/physics/office_level.h"
#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/particle_system.h"
#include "engine/scene_view/render_settings.h"

namespace render_fixture {

struct CrowdedScene {
  engine::Handle<engine::Camera> world;
  engine::Handle<engine::Camera> weapon;
  int figures = 0;
  int staticBoxes = 0;
};

inline CrowdedScene BuildCrowdedScene(engine::Engine& engine) {
  CrowdedScene scene;
  engine::InstallPhysics(engine);
  const physics_fixture::BenchLevel level = physics_fixture::LoadBenchLevel(engine);
  scene.staticBoxes = level.staticBoxes;
  engine.CreateGameObject("Environment").AddComponent<engine::RenderSettings>();

  const std::vector<std::string_view>& plans = engine::BodyPlanNames();
  for (size_t i = 0; i < level.movers.size(); ++i) {
    engine::GameObject* character = level.movers[i].Get();
    if (!character || character->GetComponent<engine::FigureModel>()) continue;
    engine::FigureModel& figure = character->AddComponent<engine::FigureModel>();
    figure.bodyPlan = std::string(plans[i % plans.size()]);
    figure.Rebuild();
    figure.SetFloat("Run", 1);
    character->transform().SetEulerAngles(engine::Vector3(0, static_cast<float>(i) * 37.0f, 0));
    ++scene.figures;
  }
  const engine::Bounds bounds = physics_fixture::LevelBounds(engine);
  const float reach = std::max(bounds.extents.x, bounds.extents.z);
  for (int k = 0; k < 4; ++k) {
    engine::GameObject& smoke = engine.CreateGameObject("Smoke");
    smoke.transform().SetPosition(bounds.center + engine::Vector3(reach * (0.2f * static_cast<float>(k) - 0.3f), 0, 0));
    engine::ParticleSystem& p = smoke.AddComponent<engine::ParticleSystem>();
    p.loop = true, p.burstCount = 0, p.rateOverTime = 30, p.startLifetime = engine::Vector2(1, 1.5f);
    p.Play();
  }

  engine::GameObject& eye = engine.CreateGameObject("MainCamera");
  eye.tag = "MainCamera";
  // Behind the level's near edge and above it, looking down across the whole of it.
  eye.transform().SetPosition(bounds.center + engine::Vector3(0, 0.9f * reach + 4, -1.4f * reach));
  eye.transform().SetEulerAngles(engine::Vector3(38, 0, 0));
  engine::Camera& world = eye.AddComponent<engine::Camera>();
  world.cullingMask = ~(1u << engine::Layers::FPS);
  scene.world = &world;
  engine::GameObject& weaponEye = engine.CreateGameObject("WeaponCamera", &eye.transform());
  engine::Camera& weapon = weaponEye.AddComponent<engine::Camera>();
  weapon.depth = 1;
  weapon.clearFlags = engine::CameraClearFlags::Depth;
  weapon.cullingMask = 1u << engine::Layers::FPS;
  scene.weapon = &weapon;
  engine::GameObject& gun = engine.CreateGameObject("Gun", &eye.transform());
  gun.SetLayer(engine::Layers::FPS);
  gun.transform().SetLocalPosition(engine::Vector3(0.28f, -0.24f, 0.75f));
  gun.AddComponent<engine::MeshRenderer>().size = engine::Vector3(0.08f, 0.1f, 0.45f);
  return scene;
}

}  // namespace render_fixture
