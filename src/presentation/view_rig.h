#pragma once
// The cameras the player looks through. Where the view is, the camera controller decides (the
// lobby stations, whom it follows); this rig holds the engine cameras that draw it. The main
// camera takes the controller's pose, or, while the controller follows a character seen in
// first person, or has a target while the match is in play, the pose of that character's eye
// rig. The weapon camera rides on the main one
// and draws only the first-person layer, over the world, while the in-game mask is on. In first
// person the followed character's own figure is left out of the picture, so its head does not
// fill the view; it comes back when the view leaves it.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Engine;
class FigureModel;
}  // namespace engine

namespace hh {

class Character;

class ViewRig : public engine::Component {
 public:
  static constexpr float FIELD_OF_VIEW = 60;
  static constexpr float WEAPON_FIELD_OF_VIEW = 50;

  // The main camera (tagged "MainCamera", with the audio listener) and its weapon camera, kept
  // across level loads.
  static ViewRig& Create(engine::Engine& engine);

  void LateUpdate() override;
  void OnDisable() override;

  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> weaponCamera;

 private:
  // The character seen from its own eyes now, or null.
  Character* FirstPersonTarget() const;
  void HideFigureOf(Character* character);

  engine::Handle<engine::FigureModel> hiddenFigure_;
};

}  // namespace hh
