#pragma once
// The one owner of the view. The controller's own transform is where the main camera is; every
// frame, after everything else has moved, the main camera (and the weapon camera riding on it)
// takes that pose. In the lobby it glides to a station; during the count-down it zooms from
// there into the player's eyes; in play it sticks to the player's eye rig; when the match is
// decided it pulls back behind the player. Guns give it a short field-of-view kick, and the
// scope narrows both cameras together.
//
// Content fields: positionOffsetIngame ([x, y, z] in the player's frame, of the end-of-match
// view), ingameLayers and lobbyLayers (layer names the main camera draws in play and in the
// lobby; everything but the first-person layer when left out).

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {
class AudioListener;
class Camera;
}  // namespace engine

namespace hh {

class Character;

enum class CameraState { None = 0, FirstPerson = 1, ThirdPerson_MovingIn = 2, ThirdPerson_MovingInAndRotate = 3,
                         ThirdPerson_MovingOut = 4 };

class CameraController : public engine::Component {
 public:
  static constexpr float FIELD_OF_VIEW = 60;
  static constexpr float SCOPE_FIELD_OF_VIEW = 25;
  static constexpr float RECOIL_SECONDS = 0.06f;
  static constexpr float LOBBY_MOVE_SECONDS = 1;
  static constexpr float ZOOM_IN_TURN_DELAY = 0.1f;
  static constexpr float ZOOM_IN_TURN_SECONDS = 1.1f;
  static constexpr float ZOOM_IN_MOVE_SECONDS = 1.5f;
  static constexpr float ZOOM_IN_FIRST_PERSON_AT = 1.15f;
  static constexpr float ZOOM_OUT_SECONDS = 0.8f;
  static constexpr float ZOOM_OUT_PITCH = 45;

  static CameraController* Instance() { return instance_.Get(); }

  engine::Handle<engine::Camera> camera;
  engine::Handle<engine::Camera> WeaponCamera;
  engine::Handle<engine::AudioListener> audioListener;
  engine::Handle<Character> target;
  engine::Vector3 positionOffsetIngame{0, 3, -5};
  engine::Vector3 cameraPosition{0};
  bool isFollowing = false;
  bool forceThirdPersonCamera = false;
  CameraState state = CameraState::None;
  uint32_t ingameCullingMask = ~0u;
  uint32_t lobbyCullingMask = ~0u;
  // The in-game mask is on (the match is in play).
  bool ingameMask = false;

  CameraController();
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  engine::Camera* Camera() const;
  // Glides to the station over a second and looks its way, then calls `done`; stops following.
  void SetupCameraInLobby(const engine::Transform& station, std::function<void()> done);
  // Targets `character` (and follows it), cancelling a glide under way.
  void SetTargetFollow(Character& character);
  void SetFollow(bool isFollow);
  void RunAnimationWhenPlay();
  void SetIngameMask();
  void SetLobbyMask();
  // The gun's kick: the field of view narrows by magnitude sixtieths of its base (25 scoped, 60
  // otherwise) in 0.06 s, then is back at the base.
  void Recoil(float magnitude, bool isScope);
  // The main camera's field of view; the weapon camera keeps its own in proportion, so the
  // weapon in hand zooms with the world under the scope.
  void SetFieldOfView(float degrees);
  float Yaw() const;

 private:
  void Follow();
  void FirstPersonFollow();
  void ThirdPersonFollow();
  void QuickZoomIn();
  engine::Routine ZoomIn();
  void ZoomOut();
  void PlaceCameras();
  engine::Routine PlaceCamerasLast();
  void ApplyMask();
  void TakeOverCameras();
  void KillMoves();

  static inline engine::Handle<CameraController> instance_;
  float weaponFieldOfView_ = 50;
  engine::TweenId moveToPositionTween;
  engine::TweenId turnTween_{};
  engine::TweenId recoil_{};
  engine::RoutineId zoomIn_;
};

}  // namespace hh
