#include "game/camera_controller.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("CameraController", [](engine::GameObject& object, const engine::Json&,
                                                                  engine::LoadContext&) {
  object.AddComponent<CameraController>();
});
}  // namespace

void CameraController::Awake() { instance_ = this; }

void CameraController::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void CameraController::SetupCameraInLobby(const engine::Transform& station, std::function<void()> done) {
  following = false;
  transform().SetPosition(station.position());
  transform().SetRotation(station.rotation());
  if (done) done();
}

void CameraController::SetTargetFollow(Character& character) {
  target = &character;
  following = true;
}

float CameraController::Yaw() const { return engine::EulerAngles(transform().rotation()).y; }

}  // namespace hh
