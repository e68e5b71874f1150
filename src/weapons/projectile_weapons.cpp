/*
 * Looks for a target along a few parallel rays and launches a projectile on the attack frame. Draw
 * fills the results through CastRays and Classify, Fire sets the animation and begins the attack,
 * and OnAttackFrame later works from what was stored. The straight shooter fixes its target point
 * when it fires, while the thrower chooses from the stored results on the attack frame. Both get
 * their projectile from Launch, which arms it with damage and an emitter. Init has to find a
 * RangeWeaponData first, or the weapon neither looks nor shoots.
 */
#include "weapons/projectile_weapons.h"

#include <string>

#include "characters/character.h"
#include "controls/perspective_camera.h"
#include "core/enum_uti.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene_view/camera.h"
#include "engine/scene_view/particle_system.h"
#include "game/level_manager.h"
#include "weapons/bullet_collision_handler.h"
#include "weapons/preset_positioner.h"
#include "weapons/weapon_user.h"

namespace hh {

// --- Shared -----------------------------------------------------------------------------------

void ProjectileWeapon::Start() {
  Weapon::Start();
  ListenForManualAttack();
}

bool ProjectileWeapon::Init() {
  CleanUp();
  // A Data of another type leaves this null, and the range check, the rays and the attack methods
  // all test for that.
  data = dynamic_cast<const RangeWeaponData*>(Data);
  if (data) return true;
  Character* holder = character.Get();
  engine::Log::Problem(std::string(holder ? holder->name() : "?") + " should have a RangeWeaponData. Wrong data is applied?");
  return false;
}

void ProjectileWeapon::Renew() {
  CleanUp();
  Init();
}

bool ProjectileWeapon::CanAttack() {
  Character* holder = character.Get();
  return holder && !holder->isAttacking;
}

bool ProjectileWeapon::IsInRange(const engine::Vector3& position, float size) {
  return data && IsInStrip(position, size, data->Range);
}

// The holder must exist, as it is not checked here. Without a perspective camera the holder's own
// transform serves as the eye.
engine::Transform& ProjectileWeapon::Eye() const {
  Character* holder = character.Get();
  PerspectiveCamera* eye = holder->perspectiveCamera.Get();
  return eye ? eye->GetCameraTransform() : holder->transform();
}

// Null when the weapon user is of another kind; Launch then produces no projectile.
GunWeaponUser* ProjectileWeapon::Gun() const { return dynamic_cast<GunWeaponUser*>(User()); }

bool ProjectileWeapon::MayAutoAttack() const {
  Character* holder = character.Get();
  if (!holder || !data || holder->CanNotAttack()) return false;
  // The AutoAttack flag binds only a player, who must otherwise attack by hand; computer holders
  // ignore it.
  return !(holder->isPlayer && !Data->AutoAttack);
}

void ProjectileWeapon::CastRays(const engine::Vector3* origins, int count, const engine::Vector3& direction) {
  // Cleared before the checks, so a missing holder or missing data cannot leave the previous
  // pass's targets behind.
  results.Clear();
  Character* holder = character.Get();
  if (!holder || !data) return;
  for (int i = 0; i < count; ++i) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origins[i], direction, hit, data->Range, holder->fovBlockLayer,
                                  engine::QueryTriggerInteraction::Ignore)) {
      continue;
    }
    // The first ray to hit anything ends the pass, even when Classify rejects the object. A wall
    // in front of the first ray therefore keeps the remaining rays from being tried.
    Classify(*hit.gameObject(), hit.point);
    return;
  }
}

void ProjectileWeapon::Classify(engine::GameObject& object, const engine::Vector3& point) {
  if (!results.MarkClassified(object)) return;
  Character* holder = character.Get();
  // The ray may hit a child part of a character, so the side is judged by the root's layer, while
  // the Breakable tag is read from the hit object itself.
  const int rootLayer = object.transform().root().gameObject().layer();
  if (rootLayer == holder->gameObject().layer() || rootLayer == ExtraTargetLayer(*holder)) {
    Character* target = weapon_hits::RootCharacter(object);
    LevelManager* level = LevelManager::Instance();
    // Without a level manager nobody counts as an ally, and only the live-target test remains.
    if (!target || (level && level->IsAlly(*holder, *target)) || !weapon_hits::IsLiveTarget(*holder, *target)) return;
    results.Characters.emplace_back(target);
  } else if (object.CompareTag("Breakable")) {
    results.AddBreakable(object, point);
  }
}

void ProjectileWeapon::Fire() {
  Character* holder = character.Get();
  if (!holder) return;
  // The animation number is set before the attack begins; a holder without an animator still
  // attacks.
  if (engine::Animator* animator = holder->aliveAnimator.Get()) animator->SetInteger("Skill", Data->SkillAnimation);
  BeginAttack();
}

BulletCollisionHandler* ProjectileWeapon::Launch(const engine::Vector3& from, const engine::Vector3& target) {
  GunWeaponUser* gun = Gun();
  Character* holder = character.Get();
  if (!gun || !gun->arrow || !holder) return nullptr;
  LevelManager* level = LevelManager::Instance();
  engine::Transform* parent = level ? &level->transform() : nullptr;
  // The shot hangs under the level, or under nothing, and not under the weapon, so it does not
  // follow the holder's movements in flight.
  engine::GameObject& shot = gameObject().engine().Instantiate(*gun->arrow, from, engine::IdentityRotation(), parent);
  shot.transform().LookAt(target);
  auto* handler = shot.GetComponentInChildren<BulletCollisionHandler>(true);
  // Damage travels through the handler, so a template without one is reported and its copy
  // destroyed instead of being left in the scene.
  if (!handler) {
    engine::Log::Problem("projectile '" + gun->arrow->name() + "' has no BulletCollisionHandler");
    gameObject().engine().Destroy(shot);
    return nullptr;
  }
  const float bonus = holder->isPlayer ? weapon_hits::PlayerStat(Stats::Type::Damage) : 0.0f;
  // The player's bonus is added before the random factor. With Damage 50 and a bonus of 10 the
  // shot carries between 48 and 72.
  handler->Damage = engine::Random::Range(0.8f, 1.2f) * (Data->Damage + bonus);
  handler->emitter = holder->gameObject();
  // The buffer is kept between calls to spare an allocation per shot, so it has to be emptied
  // before each use.
  static thread_local std::vector<engine::ParticleSystem*> effects;
  effects.clear();
  shot.GetComponentsInChildren(effects);
  for (engine::ParticleSystem* effect : effects) effect->Play();
  gun->PlayMuzzle();
  return handler;
}

// --- The monster's ranged weapon ------------------------------------------------------------

void ZombieRangeWeapon::CleanUp() {
  // Runs from both Init and Renew, so the model is back in its hand pose whenever the weapon is
  // set up again.
  WeaponUser* user = User();
  if (PresetPositioner* pose = user ? user->presetPositioner.Get() : nullptr) pose->Reset();
}

int ZombieRangeWeapon::ExtraTargetLayer(const Character& holder) const { return holder.role == Role::Kira ? 13 : 2; }

bool ZombieRangeWeapon::ShouldAIAttack() {
  return AnyHuntedInRange([](const Character&, const Character& other) { return other.role == Role::Kira; });
}

void ZombieRangeWeapon::Draw() {
  Character* holder = character.Get();
  if (!holder) return;
  const engine::Transform& eye = Eye();
  engine::Vector3 origin = eye.position() + eye.forward() * 2.0f;
  // Replaces the height after the two-unit step forward, so the eye's pitch does not alter where
  // the rays start.
  if (!holder->isPlayer) origin.y = aimHeight;
  const engine::Vector3 side = holder->transform().right() * RAY_SPREAD;
  // The centre comes first because CastRays stops at the first hit; the side rays, half a unit to
  // the right and left, only matter when it meets nothing.
  const engine::Vector3 origins[] = {origin, origin + side, origin - side};
  CastRays(origins, 3, eye.forward());
}

void ZombieRangeWeapon::OnUpdate() {
  if (!MayAutoAttack()) return;
  Draw();
  if (results.Empty()) return;
  // A character is preferred to a breakable. Its aim point is raised by the capsule's centre: feet
  // at height 0 and a centre at 1 give a target height of 1.
  if (Character* target = results.Characters.empty() ? nullptr : results.Characters.front().Get()) {
    const engine::CharacterController* capsule = target->characterController.Get();
    targetPos = target->transform().position() + engine::kUp * (capsule ? capsule->center().y : 0.0f);
  } else if (engine::GameObject* breakable = results.BreakableObjects.front().first.Get()) {
    targetPos = breakable->transform().position();
  }
  Fire();
}

void ZombieRangeWeapon::OnManualAttack(int index) {
  Character* holder = character.Get();
  if (!holder || !data || holder->CanNotAttack() || index != IndexInHolder()) return;
  Draw();
  engine::GameObject* found = nullptr;
  if (!results.Characters.empty() && results.Characters.front()) found = &results.Characters.front()->gameObject();
  else if (!results.BreakableObjects.empty()) found = results.BreakableObjects.front().first.Get();
  if (found) {
    targetPos = found->transform().position();
    // The height is fixed, whatever the target's own height, and only the horizontal position
    // comes from the object found.
    targetPos.y = MANUAL_AIM_HEIGHT;
  } else {
    // A manual shot needs no target; it then flies to the end of the weapon's range.
    targetPos = Eye().position() + Eye().forward() * data->Range;
  }
  Fire();
}

void ZombieRangeWeapon::OnAttackFrame() {
  Weapon::OnAttackFrame();
  if (!data) return;
  // Uses the point stored when the attack was fired, so a target that has moved since is not
  // followed.
  BulletCollisionHandler* shot = Launch(transform().position(), targetPos);
  if (!shot) return;
  engine::Transform& flying = shot->transform();
  // Speed grows with range. At a range of 10 the shot covers 40 units per second, so a target 10
  // units away is reached in 0.25 s.
  const float time = engine::Distance(flying.position(), targetPos) / (SPEED_PER_RANGE * data->Range);
  // The projectile may be destroyed before the tween or the delay ends, so both callbacks look it
  // up again through a handle.
  engine::Handle<BulletCollisionHandler> handle(shot);
  auto& tweens = gameObject().engine().tweens();
  tweens.Move(flying, targetPos, time).OnComplete([handle, &tweens] {
    BulletCollisionHandler* arrived = handle.Get();
    if (!arrived) return;
    tweens.DelayedCall(arrived->GetInstanceId(), ARRIVAL_DELAY, [handle] {
      if (BulletCollisionHandler* h = handle.Get()) h->Explode();
    });
  });
}

// --- The thrown weapon ----------------------------------------------------------------------

int ThrowWeapon::ExtraTargetLayer(const Character& holder) const { return EnumUti::IsHuman(holder.role) ? 2 : 13; }

bool ThrowWeapon::ShouldAIAttack() {
  return AnyHuntedInRange([](const Character&, const Character& other) { return EnumUti::IsHuman(other.role); });
}

void ThrowWeapon::Draw() {
  Character* holder = character.Get();
  if (!holder) return;
  engine::Vector3 origin;
  engine::Vector3 direction;
  engine::Camera* rig = engine::Camera::main();
  // A player aims with the main camera, so the rays follow the view; any other holder looks from
  // its eye at the authored height.
  if (holder->isPlayer && rig) {
    origin = rig->transform().position();
    direction = rig->transform().forward();
  } else {
    origin = Eye().position();
    if (!holder->isPlayer) origin.y = aimHeight;
    direction = Eye().forward();
  }
  const engine::Vector3 side = holder->transform().right() * RAY_SPREAD;
  const engine::Vector3 up = engine::kUp * RAY_SPREAD;
  // Centre, right, left, below and above, in order of preference, each outer ray half a unit from
  // the centre.
  const engine::Vector3 origins[] = {origin, origin + side, origin - side, origin - up, origin + up};
  CastRays(origins, 5, direction);
}

void ThrowWeapon::OnUpdate() {
  if (!MayAutoAttack()) return;
  Draw();
  if (!results.Empty()) Fire();
}

void ThrowWeapon::OnManualAttack(int index) {
  Character* holder = character.Get();
  if (!holder || !data || holder->CanNotAttack() || index != IndexInHolder()) return;
  Draw();
  // Fires even when the pass found nothing; OnAttackFrame then throws straight ahead.
  Fire();
}

void ThrowWeapon::OnAttackFrame() {
  Weapon::OnAttackFrame();
  Character* holder = character.Get();
  if (!holder || !data) return;
  if (holder->isPlayer) engine::Log::Info("Shoot");
  LevelManager* level = LevelManager::Instance();
  // Time has passed since the pass, so each handle is looked up again and the ally and CanDie
  // conditions are tested afresh.
  for (const auto& handle : results.Characters) {
    Character* target = handle.Get();
    if (!target) continue;
    if (level && level->IsAlly(*holder, *target)) return;
    if (!target->CanDie) continue;
    ThrowAt(target->transform().position());
    return;
  }
  if (!results.BreakableObjects.empty()) {
    if (engine::GameObject* breakable = results.BreakableObjects.front().first.Get()) {
      ThrowAt(breakable->transform().position());
      return;
    }
  }
  // With no usable target left, the object goes to a point at full range along the current line of
  // sight.
  ThrowAt(Eye().position() + Eye().forward() * data->Range);
}

void ThrowWeapon::ThrowAt(const engine::Vector3& point) {
  // The throw starts two units in front of the eye, not at the weapon's own position.
  const engine::Vector3 from = Eye().position() + Eye().forward() * 2.0f;
  BulletCollisionHandler* shot = Launch(from, point);
  if (!shot) return;
  // A throw over the full range takes one second and shorter ones proportionally less: 5 units at
  // a range of 20 take 0.25 s.
  const float duration = engine::Distance(shot->transform().position(), point) / data->Range;
  const engine::Quaternion spin = engine::Euler(static_cast<float>(engine::Random::Range(-180, 180)),
                                                static_cast<float>(engine::Random::Range(-180, 180)),
                                                static_cast<float>(engine::Random::Range(-90, 90)));
  shot->ThrowTo(point, duration, spin);
}

}  // namespace hh
