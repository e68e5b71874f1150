/*
 * Moves a stealth box between its carried pose, its hiding pose over the wearer and its way back
 * to the pool. Equip hangs a pooled box under the wearer's eye camera, or under the character when
 * it has none, and tweens it up to the carried pose. EnterStealthMode and DisableStealthMode
 * switch poses from there, and Despawn lets go of the wearer. Each new movement first kills the
 * tweens filed under the box's transform id, so two never pull on it at once.
 */
#include "collectibles/stealth_box.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "controls/perspective_camera.h"
#include "core/prefab_storage.h"
#include "core/simple_pool.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/tween/tween.h"

namespace hh {

namespace {
// Added to the local height of the player's own box only. With the default positions the box is
// carried at 0.6 + 0.5 = 1.1, hides at -1.1 + 0.1 = -1.0 and, after leaving a hide, rests at 0.6 +
// 2.5 = 3.1.
constexpr float PLAYER_LIFT_CARRIED = 0.5f;
constexpr float PLAYER_LIFT_HIDING = 0.1f;
constexpr float PLAYER_LIFT_LEAVING = 2.5f;
constexpr const char* SIT = "Sit";

engine::ComponentReaderRegistration reader("StealthBox", [](engine::GameObject& object, const engine::Json& fields,
                                                            engine::LoadContext& context) {
  auto& box = object.AddComponent<StealthBox>();
  box.stealthPosition = context.Vec3(object, fields, "stealthPosition", box.stealthPosition);
  box.normalPosition = context.Vec3(object, fields, "normalPosition", box.normalPosition);
  box.scaleOnStealth = context.Float(object, fields, "scaleOnStealth", box.scaleOnStealth);
  box.scaleOnNormal = context.Float(object, fields, "scaleOnNormal", box.scaleOnNormal);
  content::ComponentRef<engine::NavMeshObstacle>(context, object, fields, "navMeshObstacle", box,
                                                 &StealthBox::navMeshObstacle);
});

engine::TweenManager& Tweens(engine::Component& c) { return c.gameObject().engine().tweens(); }

void SetSitting(Character* user, bool sitting) {
  if (engine::Animator* animator = user ? user->aliveAnimator.Get() : nullptr) animator->SetBool(SIT, sitting);
}

void SetObstacle(const engine::Handle<engine::NavMeshObstacle>& obstacle, bool on) {
  if (engine::NavMeshObstacle* o = obstacle.Get()) o->SetEnabled(on);
}
}  // namespace

StealthBox* StealthBox::Equip(Character& character) {
  const PrefabStorage* storage = PrefabStorage::Instance();
  if (!storage || !storage->StealthBox) {
    engine::Log::Problem("StealthBox: PrefabStorage has no StealthBox template; the stealth pickup gives no box");
    return nullptr;
  }
  const engine::Transform& at = character.transform();
  StealthBox* box = SimplePool::Spawn<StealthBox>(storage->StealthBox, at.position(), at.rotation());
  if (!box) return nullptr;
  // A pooled box may come back from an earlier wearer, so its state is set anew. User has to be
  // set before PoseFor below, which reads it to decide on the lift.
  box->isInStealthMode = false;
  box->User = &character;
  engine::Transform& t = box->transform();
  const PerspectiveCamera* eye = character.perspectiveCamera.Get();
  // The position, scale and rotation that follow are local, so the parent must be in place first.
  // The box starts at the hiding position with no size and grows while it rises.
  t.SetParent(eye ? &eye->GetCameraTransform() : &character.transform(), false);
  t.SetLocalPosition(box->stealthPosition);
  t.SetLocalScale(engine::Vector3(0));
  t.SetLocalRotation(engine::IdentityRotation());
  engine::TweenManager& tweens = Tweens(*box);
  tweens.KillTarget(t.GetInstanceId());
  tweens.MoveLocal(t, box->PoseFor(box->normalPosition, PLAYER_LIFT_CARRIED), APPEAR_MOVE_SECONDS).SetEase(engine::Ease::InCubic);
  tweens.Scale(t, engine::Vector3(box->scaleOnNormal), APPEAR_SCALE_SECONDS).SetEase(engine::Ease::OutQuart);
  SetObstacle(box->navMeshObstacle, false);
  return box;
}

engine::Vector3 StealthBox::PoseFor(const engine::Vector3& base, float playerLift) const {
  const Character* user = User.Get();
  return user && user->isPlayer ? base + engine::Vector3(0, playerLift, 0) : base;
}

void StealthBox::MoveTo(const engine::Vector3& local, float scale, float seconds, engine::Ease ease) {
  engine::Transform& t = transform();
  engine::TweenManager& tweens = Tweens(*this);
  // A mode change can come before the last 0.3 second move is over; without this the old tweens
  // would go on pulling towards the previous pose.
  tweens.KillTarget(t.GetInstanceId());
  tweens.MoveLocal(t, local, seconds).SetEase(ease);
  tweens.Scale(t, engine::Vector3(scale), seconds).SetEase(engine::Ease::OutQuad);
}

void StealthBox::EnterStealthMode() {
  if (isInStealthMode) return;
  isInStealthMode = true;
  MoveTo(PoseFor(stealthPosition, PLAYER_LIFT_HIDING), scaleOnStealth, MODE_SECONDS, engine::Ease::InBack);
  SetSitting(User.Get(), true);
  SetObstacle(navMeshObstacle, true);
}

void StealthBox::DisableStealthMode() {
  // Does nothing for a box that is merely carried, so the appearing tweens started by Equip are
  // left to run.
  if (!isInStealthMode) return;
  isInStealthMode = false;
  MoveTo(PoseFor(normalPosition, PLAYER_LIFT_LEAVING), scaleOnNormal, MODE_SECONDS, engine::Ease::OutBack);
  SetSitting(User.Get(), false);
  SetObstacle(navMeshObstacle, false);
}

// Left behind where it is, up and away, then smaller until gone, then back to the pool.
void StealthBox::Despawn() {
  isInStealthMode = false;
  // Must come before User is reset below, since the wearer's animator is reached through it.
  SetSitting(User.Get(), false);
  SetObstacle(navMeshObstacle, false);
  User.Reset();
  engine::Transform& t = transform();
  // Keeps the world pose while leaving the wearer, so the box stays where it is instead of
  // following the camera through its last animation.
  if (PrefabStorage* storage = PrefabStorage::Instance()) t.SetParent(&storage->transform(), true);
  engine::TweenManager& tweens = Tweens(*this);
  tweens.KillTarget(t.GetInstanceId());
  const engine::Vector3 up = t.position() + engine::Vector3(0, DESPAWN_RISE, 0);
  // The callback runs after 0.5 + 1 = 1.5 seconds, when the object may already be gone, so it
  // holds a handle and not a pointer.
  engine::Handle<engine::GameObject> self(&gameObject());
  engine::Tween& sequence = tweens.Sequence(t.GetInstanceId());
  sequence.Append(tweens.Move(t, up, DESPAWN_RISE_SECONDS).SetEase(engine::Ease::InBack));
  sequence.Append(tweens.Scale(t, engine::Vector3(0), DESPAWN_SHRINK_SECONDS).SetEase(engine::Ease::OutBack));
  sequence.OnComplete([self] { SimplePool::Despawn(self.Get()); });
}

void StealthBox::LateUpdate() {
  const Character* user = User.Get();
  const PerspectiveCamera* eye = user ? user->perspectiveCamera.Get() : nullptr;
  // Sets the world rotation, so the box turns with the view. Once Despawn has reset User, this no
  // longer touches it.
  if (eye) transform().SetRotation(eye->GetCameraTransform().rotation());
}

}  // namespace hh
