/*
 * Builds the player's two cameras as parent and child and returns the component that holds handles
 * to both. The weapon camera hangs under the main one, so it follows its movement and survives
 * level loads with it.
 */
#include "presentation/view_rig.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/camera.h"

namespace hh {

ViewRig& ViewRig::Create(engine::Engine& engine) {
  engine::GameObject& eye = engine.CreateGameObject("MainCamera");
  eye.tag = "MainCamera";
  engine.DontDestroyOnLoad(eye);
  engine::Camera& world = eye.AddComponent<engine::Camera>();
  world.fieldOfView = FIELD_OF_VIEW;
  world.nearClipPlane = 0.05f;
  // Every layer but FPS; the weapon camera's mask is the exact complement, so no layer is drawn by
  // both.
  world.cullingMask = ~(1u << engine::Layers::FPS);
  eye.AddComponent<engine::AudioListener>();

  engine::GameObject& weaponEye = engine.CreateGameObject("WeaponCamera", &eye.transform());
  engine::Camera& weapon = weaponEye.AddComponent<engine::Camera>();
  weapon.fieldOfView = WEAPON_FIELD_OF_VIEW;
  weapon.nearClipPlane = 0.01f;
  weapon.depth = 1;
  // Keeps the world's colours and clears only depth, so walls close to the player never cut into
  // the weapon. This relies on depth 1 drawing after the main camera.
  weapon.clearFlags = engine::CameraClearFlags::Depth;
  weapon.cullingMask = 1u << engine::Layers::FPS;
  weapon.SetEnabled(false);

  ViewRig& rig = eye.AddComponent<ViewRig>();
  rig.mainCamera = &world;
  rig.weaponCamera = &weapon;
  return rig;
}

}  // namespace hh
