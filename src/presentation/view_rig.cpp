#include "presentation/view_rig.h"

#include "characters/character.h"
#include "controls/perspective_camera.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/figure_model.h"
#include "game/camera_controller.h"

namespace hh {

ViewRig& ViewRig::Create(engine::Engine& engine) {
  engine::GameObject& eye = engine.CreateGameObject("MainCamera");
  eye.tag = "MainCamera";
  engine.DontDestroyOnLoad(eye);
  engine::Camera& world = eye.AddComponent<engine::Camera>();
  world.fieldOfView = FIELD_OF_VIEW;
  world.nearClipPlane = 0.05f;
  world.cullingMask = ~(1u << engine::Layers::FPS);
  eye.AddComponent<engine::AudioListener>();

  engine::GameObject& weaponEye = engine.CreateGameObject("WeaponCamera", &eye.transform());
  engine::Camera& weapon = weaponEye.AddComponent<engine::Camera>();
  weapon.fieldOfView = WEAPON_FIELD_OF_VIEW;
  weapon.nearClipPlane = 0.01f;
  weapon.depth = 1;
  weapon.clearFlags = engine::CameraClearFlags::Depth;
  weapon.cullingMask = 1u << engine::Layers::FPS;
  weapon.SetEnabled(false);

  ViewRig& rig = eye.AddComponent<ViewRig>();
  rig.mainCamera = &world;
  rig.weaponCamera = &weapon;
  return rig;
}

// While the match is in play (the in-game mask on) the view is the target's own, whichever
// perspective the character is in now; otherwise only a followed character in first person.
Character* ViewRig::FirstPersonTarget() const {
  const CameraController* controller = CameraController::Instance();
  Character* target = controller ? controller->target.Get() : nullptr;
  const PerspectiveCamera* eye = target ? target->perspectiveCamera.Get() : nullptr;
  if (!eye) return nullptr;
  const bool followedInFirstPerson = controller->following && eye->GetPerspective() == Perspective::FirstPerson;
  return controller->ingameMask || followedInFirstPerson ? target : nullptr;
}

void ViewRig::LateUpdate() {
  const CameraController* controller = CameraController::Instance();
  if (!controller) return;  // no game flow (a test scene): the camera stays where it was put
  Character* firstPerson = FirstPersonTarget();
  const engine::Transform& pose =
      firstPerson ? firstPerson->perspectiveCamera->GetCameraTransform() : controller->transform();
  transform().SetPosition(pose.position());
  transform().SetRotation(pose.rotation());
  if (engine::Camera* weapon = weaponCamera.Get()) weapon->SetEnabled(controller->ingameMask);
  HideFigureOf(firstPerson);
}

void ViewRig::OnDisable() { HideFigureOf(nullptr); }

void ViewRig::HideFigureOf(Character* character) {
  engine::FigureModel* figure = character ? character->gameObject().GetComponentInChildren<engine::FigureModel>() : nullptr;
  if (figure == hiddenFigure_.Get()) return;
  if (engine::FigureModel* shown = hiddenFigure_.Get()) shown->shadowsOnly = false;
  if (figure) figure->shadowsOnly = true;
  hiddenFigure_ = figure;
}

}  // namespace hh
