/*
 * Decides where the view is and copies that pose to the main camera. LateUpdate runs Follow, which
 * either pins the controller's own transform to the followed character's eye rig or starts one of
 * the two match zooms; the lobby glide tweens the same transform. A coroutine started in Start
 * then copies the transform to the main camera at the end of each frame. The glide, the zooms and
 * the follow all write one transform, so mode changes go through KillMoves, while `state` keeps a
 * zoom requested on every frame from starting again.
 */
#include "game/camera_controller.h"

#include <algorithm>
#include <string>

#include "characters/character.h"
#include "controls/perspective_camera.h"
#include "core/enum_uti.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/scene_view/camera.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {

// Bit n of a mask stands for layer n, so this has every bit set except the one of the FPS layer.
constexpr uint32_t ALL_BUT_FIRST_PERSON = ~(1u << engine::Layers::FPS);
constexpr float TALL_EYE = 4;
constexpr float MAX_LIFT = 3;

// Turns a list of layer names into a bit mask. A field left out gives the default mask, but a
// field present with an empty list gives 0, which draws nothing. An unknown name is reported and
// skipped, and the other names still count.
uint32_t ReadLayers(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
                    const char* field) {
  if (!fields.contains(field)) return ALL_BUT_FIRST_PERSON;
  uint32_t mask = 0;
  for (const std::string& name : context.Strings(object, fields, field)) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) {
      context.Error(object, field, "no layer named '" + name + "'");
      continue;
    }
    mask |= 1u << static_cast<unsigned>(layer);
  }
  return mask;
}

engine::ComponentReaderRegistration reader("CameraController", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  // The component is added first so that its own defaults can serve as the fallback for the
  // offset.
  auto& controller = object.AddComponent<CameraController>();
  controller.positionOffsetIngame =
      context.Vec3(object, fields, "positionOffsetIngame", controller.positionOffsetIngame, engine::Between(-50, 50));
  controller.ingameCullingMask = ReadLayers(context, object, fields, "ingameLayers");
  controller.lobbyCullingMask = ReadLayers(context, object, fields, "lobbyLayers");
});

// Without a game manager or a state controller this counts as not being in the count-down, so no
// zoom starts.
bool InCountDown() {
  const GameManager* game = GameManager::Instance();
  return game && game->GameStateController && game->GameStateController->CurrentGameState() == GameState::PRE_START_GAME;
}

bool ResultDecided() {
  const LevelManager* level = LevelManager::Instance();
  return level && level->Result() != LevelResult::NotDecided;
}

}  // namespace

// Replaces the all-layers initialisers of the class, so a controller that gets no content fields
// still keeps the first-person layer out of the main camera's picture.
CameraController::CameraController() { ingameCullingMask = lobbyCullingMask = ALL_BUT_FIRST_PERSON; }

void CameraController::Awake() {
  instance_ = this;
  // The ears go with the followed character, not with the camera hanging behind it.
  engine::GameObject& ears = gameObject().engine().CreateGameObject("AudioListener");
  // The listener's object is made on its own and not as a child of the controller, so OnDestroy
  // has to destroy it explicitly.
  audioListener = &ears.AddComponent<engine::AudioListener>();
}

// The cameras are placed at the very end of each frame, after every late update: nothing that
// moves later in the frame (the player, a rig that copies poses of its own) can leave them a
// frame behind or overwrite them.
void CameraController::Start() { StartCoroutine(PlaceCamerasLast()); }

engine::Routine CameraController::PlaceCamerasLast() {
  for (;;) {
    co_await engine::EndOfFrame{};
    PlaceCameras();
  }
}

void CameraController::OnDestroy() {
  KillMoves();
  if (engine::AudioListener* ears = audioListener.Get()) gameObject().engine().Destroy(ears->gameObject());
  // Cleared only while it still points here; if another controller has woken since, the instance
  // is that one and must stay.
  if (instance_.Get() == this) instance_.Reset();
}

engine::Camera* CameraController::Camera() const { return camera.Get(); }

// The main camera and the weapon camera on it, once the window's view exists (it is made after
// the main scene).
void CameraController::TakeOverCameras() {
  engine::Camera* main = engine::Camera::main();
  // PlaceCameras calls this every frame, so the work below runs only when there is a main camera
  // that differs from the one already held.
  if (!main || main == camera.Get()) return;
  camera = main;
  for (engine::Transform* child : main->transform().children()) {
    if (engine::Camera* weapon = child->gameObject().GetComponent<engine::Camera>()) WeaponCamera = weapon;
  }
  // Remembers the weapon camera's own field of view as its value at the base FIELD_OF_VIEW;
  // SetFieldOfView scales from it.
  if (engine::Camera* weapon = WeaponCamera.Get()) weaponFieldOfView_ = weapon->fieldOfView;
  // SetIngameMask or SetLobbyMask may have been called before the camera existed, so the
  // remembered choice is applied now.
  ApplyMask();
}

void CameraController::PlaceCameras() {
  TakeOverCameras();
  engine::Camera* main = camera.Get();
  if (!main) return;
  main->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

void CameraController::LateUpdate() {
  Character* followed = target.Get();
  if (!followed) return;
  Follow();
  if (engine::AudioListener* ears = audioListener.Get()) ears->transform().SetPosition(followed->transform().position());
}

// --- Following --------------------------------------------------------------------------------

void CameraController::SetTargetFollow(Character& character) {
  target = &character;
  isFollowing = true;
  KillMoves();
}

// Turning following on without a target is refused and leaves isFollowing as it was. When
// accepted, Follow runs at once instead of waiting for the next LateUpdate.
void CameraController::SetFollow(bool isFollow) {
  if (isFollow && !target) {
    engine::Log::Error("isFollow is set to true but there is no target is set! SetTargetFollow must be called first!");
    return;
  }
  isFollowing = isFollow;
  if (isFollow) Follow();
}

void CameraController::RunAnimationWhenPlay() {
  // The old moves must be killed first: SetFollow(true) may start the count-down zoom straight
  // away, and a later kill would cancel that one.
  KillMoves();
  SetFollow(true);
}

void CameraController::Follow() {
  Character* followed = target.Get();
  if (!isFollowing || !followed) return;
  const PerspectiveCamera* eye = followed->perspectiveCamera.Get();
  // A character with no perspective camera is treated as third person. The force flag holds this
  // branch during the zoom-in, even after the character itself has switched to first person.
  if (!eye || eye->GetPerspective() != Perspective::FirstPerson || forceThirdPersonCamera) {
    ThirdPersonFollow();
  } else {
    FirstPersonFollow();
  }
}

// Called only from Follow, which has already checked both the target and its perspective camera;
// neither is checked again here.
void CameraController::FirstPersonFollow() {
  state = CameraState::FirstPerson;
  const PerspectiveCamera* eye = target->perspectiveCamera.Get();
  const engine::Transform& rig = eye->GetCameraTransform();
  transform().SetPositionAndRotation(rig.position(), rig.rotation());
}

void CameraController::ThirdPersonFollow() {
  // A decided result takes precedence over the count-down. When neither holds, the transform is
  // left where it is. This runs every frame, and the `state` checks in the two zooms make each
  // start once.
  if (ResultDecided()) {
    ZoomOut();
  } else if (InCountDown()) {
    QuickZoomIn();
  }
}

// --- The count-down's zoom into the player's eyes ------------------------------------------------

void CameraController::QuickZoomIn() {
  if (state == CameraState::ThirdPerson_MovingIn) return;
  state = CameraState::ThirdPerson_MovingIn;
  zoomIn_ = StartCoroutine(ZoomIn());
}

// Timeline, counted from the frame after the request: the turn runs from 0.1 to 1.2 s, the
// character switches to first person at 1.15 s, and the move ends at 1.5 s. Only then does the
// force flag drop, letting Follow pin the view to the eye rig.
engine::Routine CameraController::ZoomIn() {
  co_await engine::NextFrame{};
  Character* player = target.Get();
  const PerspectiveCamera* eye = player ? player->perspectiveCamera.Get() : nullptr;
  if (!eye) co_return;
  // The tweens below aim at the rig's pose as read now, so the player is held still until the move
  // completes.
  player->SetCanMove(false);
  forceThirdPersonCamera = true;
  const engine::Transform& rig = eye->GetCameraTransform();
  engine::TweenManager& tweens = gameObject().engine().tweens();
  turnTween_ = tweens.Rotate(transform(), rig.rotation(), ZOOM_IN_TURN_SECONDS)
                   .SetDelay(ZOOM_IN_TURN_DELAY)
                   .SetEase(engine::Ease::OutQuad)
                   .id();
  // The callback runs about a second and a half later, when the controller or the character may be
  // gone, so it holds handles and checks each one.
  engine::Handle<CameraController> self(this);
  engine::Handle<Character> who(player);
  moveToPositionTween = tweens.Move(transform(), rig.position(), ZOOM_IN_MOVE_SECONDS)
                            .SetEase(engine::Ease::OutQuart)
                            .OnComplete([self, who] {
                              if (CameraController* c = self.Get()) c->forceThirdPersonCamera = false;
                              if (Character* p = who.Get()) p->SetCanMove(true);
                            })
                            .id();
  co_await engine::Wait{ZOOM_IN_FIRST_PERSON_AT};
  if (Character* p = target.Get()) p->SetPerspective(Perspective::FirstPerson);
}

// --- The pull-back when the match is decided ----------------------------------------------------

void CameraController::ZoomOut() {
  if (state == CameraState::ThirdPerson_MovingOut) return;
  state = CameraState::ThirdPerson_MovingOut;
  // A zoom-in still under way would tween the same transform, so it is stopped before the
  // pull-back starts.
  KillMoves();
  Character* followed = target.Get();
  const engine::Transform& body = followed->transform();
  const PerspectiveCamera* eye = followed->perspectiveCamera.Get();
  const float eyeHeight = eye ? eye->transform().localPosition().y : 0;
  // Tall monsters are seen from higher up; the humans' view stays level with them.
  const float lift = EnumUti::IsHuman(followed->role) ? 0 : std::clamp(eyeHeight - TALL_EYE, 0.0f, MAX_LIFT);
  // The offset is in the character's frame, so it turns with the body: the default (0, 3, -5)
  // lands 3 up and 5 back from wherever the character faces.
  const engine::Vector3 offset = body.rotation() * positionOffsetIngame;
  engine::Vector3 desired = body.position() + offset;
  engine::RaycastHit hit;
  const int walls = engine::LayerMask::GetMask({"Obstacle", "Default"});
  // The ray covers just the length of the offset, about 5.8 for the default. If an obstacle lies
  // between the body and the wanted point, the view stops at the hit point instead of going behind
  // it.
  if (engine::Physics::Raycast(body.position(), offset, hit, engine::Magnitude(offset), walls)) desired = hit.point;
  const engine::Vector3 angles = transform().eulerAngles();
  // Only the pitch changes, and it does so at once; the position alone is tweened.
  transform().SetEulerAngles({ZOOM_OUT_PITCH, angles.y, angles.z});
  moveToPositionTween = gameObject().engine().tweens()
                            .Move(transform(), desired + engine::Vector3(0, lift, 0), ZOOM_OUT_SECONDS)
                            .SetEase(engine::Ease::OutQuint)
                            .id();
}

// --- Lobby ------------------------------------------------------------------------------------

void CameraController::SetupCameraInLobby(const engine::Transform& station, std::function<void()> done) {
  cameraPosition = station.position();
  // Following has to be off, or the Follow in LateUpdate could write the transform while the glide
  // is moving it.
  isFollowing = false;
  KillMoves();
  engine::TweenManager& tweens = gameObject().engine().tweens();
  turnTween_ = tweens.Rotate(transform(), station.rotation(), LOBBY_MOVE_SECONDS).id();
  moveToPositionTween = tweens.Move(transform(), station.position(), LOBBY_MOVE_SECONDS)
                            .OnComplete([done = std::move(done)] {
                              // `done` hangs on the move and not on the turn, though both last
                              // equally long; an empty function is allowed.
                              if (done) done();
                            })
                            .id();
}

// Stops everything that moves the transform. The coroutine is stopped too, or a cancelled zoom-in
// would still switch the character to first person later. The force flag is cleared here and not
// left to the move's completion callback. The recoil tween and `state` are not touched.
void CameraController::KillMoves() {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.Kill(moveToPositionTween);
  tweens.Kill(turnTween_);
  moveToPositionTween = turnTween_ = {};
  StopCoroutine(zoomIn_);
  zoomIn_ = {};
  forceThirdPersonCamera = false;
}

// --- Masks and the field of view ------------------------------------------------------------------

void CameraController::SetIngameMask() {
  ingameMask = true;
  ApplyMask();
}

void CameraController::SetLobbyMask() {
  ingameMask = false;
  ApplyMask();
}

// The choice lives in ingameMask, so this can run with no camera yet; TakeOverCameras calls it
// again when one appears. The weapon camera is enabled only with the in-game mask.
void CameraController::ApplyMask() {
  if (engine::Camera* main = camera.Get()) main->cullingMask = ingameMask ? ingameCullingMask : lobbyCullingMask;
  if (engine::Camera* weapon = WeaponCamera.Get()) weapon->SetEnabled(ingameMask);
}

void CameraController::SetFieldOfView(float degrees) {
  if (engine::Camera* main = camera.Get()) main->fieldOfView = degrees;
  // With a weapon camera of 50, a main view of 60 gives 50 and a scoped view of 25 gives 25 * 50 /
  // 60, about 20.8.
  if (engine::Camera* weapon = WeaponCamera.Get()) weapon->fieldOfView = degrees * weaponFieldOfView_ / FIELD_OF_VIEW;
}

void CameraController::Recoil(float magnitude, bool isScope) {
  // The kick scales with the base: a magnitude of 3 narrows 60 to 57, but a scoped 25 only to
  // 23.75.
  const float base = isScope ? SCOPE_FIELD_OF_VIEW : FIELD_OF_VIEW;
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.Kill(recoil_, true);  // a kick cut off by the next one ends at its base first
  const engine::Camera* main = camera.Get();
  const float from = main ? main->fieldOfView : base;
  engine::Handle<CameraController> self(this);
  // The return is a single step when the tween completes, not a second tween.
  auto back = [self, base] {
    if (CameraController* c = self.Get()) c->SetFieldOfView(base);
  };
  recoil_ = tweens
                .Float(GetInstanceId(), from, base - base / FIELD_OF_VIEW * magnitude, RECOIL_SECONDS,
                       [self](float fov) {
                         if (CameraController* c = self.Get()) c->SetFieldOfView(fov);
                       })
                .SetEase(engine::Ease::Linear)
                .OnComplete(back)
                .id();
}

// Read from the controller's transform, so it is up to date even before the main camera has been
// placed for this frame.
float CameraController::Yaw() const { return engine::EulerAngles(transform().rotation()).y; }

}  // namespace hh
