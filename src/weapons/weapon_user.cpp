/*
 * Handles what is seen of a held weapon: the layer its renderers draw on, the height of the weapon
 * camera and the effect of an attack. OnAttackFrame is the virtual entry point; the base places
 * the effect at fxPoint, the hammer looks for the ground below it, and both finish in SpawnFx.
 * Without an effect template or a live fxPoint, an attack shows no effect.
 */
#include "weapons/weapon_user.h"

#include "characters/character.h"
#include "core/prefab_storage.h"
#include "core/simple_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/particle_system.h"
#include "game/camera_controller.h"
#include "weapons/raycast_weapon.h"

namespace hh {

void WeaponUser::OnAttackFrame() {
  engine::GameObject* point = fxPoint.Get();
  if (!fx || !point) return;
  SpawnFx(point->transform().position(), point->transform().rotation());
}

void WeaponUser::SpawnFx(const engine::Vector3& position, const engine::Quaternion& rotation) {
  engine::GameObject* point = fxPoint.Get();
  // Spawned with false and switched on only at the end, so the effect starts with its parent and
  // scale already in place.
  engine::GameObject* spawned = SimplePool::Spawn(fx, position, rotation, false);
  if (!spawned) return;
  // Parked under the storage so the effect stays where it was spawned while the model moves on.
  if (PrefabStorage* storage = PrefabStorage::Instance()) spawned->transform().SetParent(&storage->transform(), true);
  // The effect is not a child of the model, so the point's world scale is copied over to keep its
  // size in step with the model.
  if (point) spawned->transform().SetLocalScale(point->transform().lossyScale());
  spawned->SetActive(true);
  newFx = spawned;
}

void WeaponUser::SetFPSLayer(bool isPlayer) {
  // The weapon camera is shared, so only the player's weapon may move it; SetDefaultLayer puts it
  // back to 0.
  if (isPlayer) SetWeaponCameraHeight(CameraHeight);
  MoveRenderersTo(engine::Layers::FPS);
}

void WeaponUser::SetDefaultLayer(bool isPlayer) {
  if (isPlayer) SetWeaponCameraHeight(0);
  MoveRenderersTo(engine::Layers::Default);
}

void WeaponUser::SetWeaponCameraHeight(float height) const {
  // A long model shown in first person needs the weapon camera lowered to fit in the view.
  const CameraController* controller = CameraController::Instance();
  if (engine::Camera* camera = controller ? controller->WeaponCamera.Get() : nullptr) {
    // Replaces the whole local position: a height of 0.3 puts the camera 0.3 below its parent's
    // origin, with no sideways offset.
    camera->transform().SetLocalPosition(-engine::kUp * height);
  }
}

void WeaponUser::MoveRenderersTo(int layer) {
  for (const auto& handle : renderers) {
    if (engine::GameObject* renderer = handle.Get()) renderer->SetLayer(layer);
  }
}

// Decided by a RaycastWeapon on the same object, not by the GunWeaponUser type.
bool WeaponUser::IsGunner() const { return gameObject().GetComponent<RaycastWeapon>() != nullptr; }

void GunWeaponUser::Start() { character = gameObject().GetComponentInParent<Character>(); }

void GunWeaponUser::PlayMuzzle() const {
  if (engine::ParticleSystem* muzzle = Muzzle.Get()) muzzle->Play();
}

void HammerWeaponUser::OnAttackFrame() {
  engine::GameObject* point = fxPoint.Get();
  if (!fx || !point) return;
  engine::RaycastHit hit;
  const engine::Vector3 from = point->transform().position();
  if (engine::Physics::Raycast(from, -engine::kUp, hit, GROUND_RAY_LENGTH)) {
    // Ground at height 0 puts the effect at height 4, with a fixed rotation that ignores how the
    // hammer is turned. Only when the ray meets nothing within its length is the point's own pose
    // used.
    SpawnFx(hit.point + engine::kUp * HEIGHT_ABOVE_GROUND, engine::Euler(0, 1, 0));
  } else {
    engine::Log::Info("oh no");
    SpawnFx(from, point->transform().rotation());
  }
}

}  // namespace hh
