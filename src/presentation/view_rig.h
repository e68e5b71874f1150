#pragma once
// The cameras the player looks through, made for the window: the main camera (tagged
// "MainCamera") and, riding on it, the weapon camera that draws only the first-person layer
// over the world. Where they look, and when the weapon camera draws, the camera controller
// decides: it takes them over and places them last in every frame.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace hh {

class ViewRig : public engine::Component {
 public:
  static constexpr float FIELD_OF_VIEW = 60;
  static constexpr float WEAPON_FIELD_OF_VIEW = 50;

  // The main camera (tagged "MainCamera", with the audio listener) and its weapon camera, kept
  // across level loads.
  static ViewRig& Create(engine::Engine& engine);

  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> weaponCamera;
};

}  // namespace hh
