/*
 * Fires a single ray along the holder's eye and resolves the shot on the attack frame, with a
 * tracer showing its flight. Draw records what the ray met, Fire begins the attack and takes a
 * bullet, and OnAttackFrame turns the stored results into damage, broken objects or a miss. A
 * victim's health drops at once in Execute, but blood, hit sound and death wait until the tracer
 * arrives. Firing, the reload coroutine and the magazine upgrade share the bullet counts, and a
 * player's changes to them are published through EventBroker.
 */
#include "weapons/raycast_weapon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/character.h"
#include "characters/health.h"
#include "controls/input_manager.h"
#include "controls/perspective_camera.h"
#include "controls/player_controller.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "core/simple_pool.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene_view/line_renderer.h"
#include "game/camera_controller.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "presentation/sound_manager.h"
#include "weapons/preset_positioner.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {
// The holder's eye: its perspective camera, or its own transform without one.
engine::Transform& EyeOf(Character& holder) {
  PerspectiveCamera* eye = holder.perspectiveCamera.Get();
  return eye ? eye->GetCameraTransform() : holder.transform();
}
// A tracer's trail, if it has one, starts afresh at the muzzle or stops where the tracer lands.
void SetTrail(engine::GameObject* tracer, bool emitting) {
  engine::TrailRenderer* trail = tracer ? tracer->GetComponentInChildren<engine::TrailRenderer>(true) : nullptr;
  if (!trail) return;
  // Tracers are pooled, so without this a reused one could draw a line from the place where it
  // last flew.
  if (emitting) trail->Clear();
  trail->emitting = emitting;
}
}  // namespace

void RaycastWeapon::Start() {
  if (!BindHolder()) return;
  CleanUp();
  Renew();
  Character* holder = character.Get();
  // Only a player's gun listens for upgrades and manual attacks, and the flag keeps a second Start
  // from registering twice.
  if (!holder->isPlayer || subscribed_) return;
  subscribed_ = true;
  // The broker can outlive this gun, so the listener holds a handle and does nothing once the gun
  // is gone.
  engine::Handle<RaycastWeapon> self(this);
  if (EventBroker* broker = EventBroker::Instance()) {
    magazineToken_ = broker->OnUpgradeMagazine.AddListener([self] {
      if (RaycastWeapon* gun = self.Get()) gun->ExtendMagazine();
    });
  }
  ListenForManualAttack();
}

void RaycastWeapon::OnDestroy() {
  Weapon::OnDestroy();
  // Guns that never subscribed, such as those of computer holders, have no listener to remove.
  if (!subscribed_) return;
  if (EventBroker* broker = EventBroker::Instance()) broker->OnUpgradeMagazine.RemoveListener(magazineToken_);
}

bool RaycastWeapon::Init() {
  CleanUp();
  rangeData = dynamic_cast<const RangeWeaponData*>(Data);
  if (!rangeData) {
    Character* holder = character.Get();
    engine::Log::Problem(std::string(holder ? RoleName(holder->role) : "?") +
                         " should have a RangeWeaponData. Wrong data is applied?");
    return false;
  }
  // Both counts come from the data again, so a renewed gun starts full and loses any earlier
  // ExtendMagazine gain.
  CurrentBulletCount = MaxBulletCount = rangeData->Magazine;
  EmitMagazine();
  isReloading = false;
  return true;
}

void RaycastWeapon::Renew() {
  CleanUp();
  Init();
}

void RaycastWeapon::CleanUp() {
  Character* holder = character.Get();
  WeaponUser* user = User();
  PresetPositioner* pose = user ? user->presetPositioner.Get() : nullptr;
  // Limited to the player because Reset also writes the main camera's field of view and the scope
  // setting. A computer holder's gun would otherwise knock the player out of the scope view.
  if (holder && holder->isPlayer && pose) pose->Reset();
}

bool RaycastWeapon::CanAttack() {
  Character* holder = character.Get();
  return holder && !holder->isAttacking;
}

bool RaycastWeapon::IsInRange(const engine::Vector3& position, float size) {
  return rangeData && IsInStrip(position, size, rangeData->Range);
}

bool RaycastWeapon::ShouldAIAttack() {
  return AnyHuntedInRange([](const Character&, const Character& other) { return !EnumUti::IsHuman(other.role); });
}

void RaycastWeapon::OnUpdate() {
  Character* holder = character.Get();
  if (!holder || !rangeData) return;
  // Read before the attack checks, so a player can still reload while attacking is barred or
  // automatic attack is off.
  if (holder->isPlayer && InputManager::GetReloadInputDown()) ReloadMagazine(0);
  if (holder->CanNotAttack() || (holder->isPlayer && !Data->AutoAttack)) return;
  Draw();
  if (results.Empty()) return;
  Fire();
  if (holder->isPlayer && CurrentBulletCount > 0) Recoil();
}

void RaycastWeapon::Draw() {
  results.Clear();
  Character* holder = character.Get();
  if (!holder || !rangeData) return;
  const engine::Transform& eye = EyeOf(*holder);
  engine::Vector3 origin = eye.position();
  // Only computer holders have their ray lowered; a player's ray leaves exactly from the eye.
  if (!holder->isPlayer) origin.y -= offsetY;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(origin, eye.forward(), hit, rangeData->Range, holder->fovBlockLayer)) {
    // Overwrites the point of the previous pass, so an old hit cannot be taken for a new one.
    hitPoint = engine::Vector3(NO_HIT);
    return;
  }
  // Stored for whatever the ray meets. A wall therefore sets the point but leaves the results
  // empty, and the shot counts as a miss.
  hitPoint = hit.point;
  engine::GameObject& object = *hit.gameObject();
  if (!results.MarkClassified(object)) return;
  // The hit object may be a limb or other child, so the root's layer decides whether it belongs to
  // a character; the Breakable tag is tested on the object itself.
  if (object.transform().root().gameObject().layer() == holder->gameObject().layer()) {
    Character* target = weapon_hits::RootCharacter(object);
    LevelManager* level = LevelManager::Instance();
    const bool ally = target && level && level->IsAlly(*holder, *target);
    if (target && !ally && weapon_hits::IsLiveTarget(*holder, *target)) results.Characters.emplace_back(target);
  } else if (object.CompareTag("Breakable")) {
    results.AddBreakable(object, hit.point);
  }
}

void RaycastWeapon::Fire() {
  Character* holder = character.Get();
  // An empty magazine blocks the shot before the attack begins, so the count cannot drop below
  // zero.
  if (!holder || CurrentBulletCount <= 0) return;
  BeginAttack();
  --CurrentBulletCount;
  EmitMagazine();
  // The last bullet starts the reload by itself, while the attack just begun still resolves on its
  // attack frame.
  if (CurrentBulletCount == 0) ReloadMagazine(0);
}

// The player's view kicks (out of scope form) and the crosshair shrinks by the same magnitude.
void RaycastWeapon::Recoil() {
  // Higher accuracy kicks less, with a random spread of 0.075 either way. An Accuracy of 5 gives
  // 0.2 on average, between 0.125 and 0.275.
  lastRecoil = (engine::Random::value() - 0.5f) * 0.15f + 1.0f / rangeData->Accuracy;
  if (CameraController* camera = CameraController::Instance()) camera->Recoil(lastRecoil, false);
  if (PlayerController* controls = PlayerController::Instance()) controls->RecoilCrosshair(lastRecoil);
}

void RaycastWeapon::OnManualAttack(int index) {
  Character* holder = character.Get();
  if (!holder || holder->CanNotAttack() || index != IndexInHolder() || CurrentBulletCount <= 0) return;
  engine::Log::Info("Shoot " + std::to_string(engine::Time::frameCount()));
  // The pass comes first because the attack frame works from its results. Nothing found still
  // costs a bullet and ends in ShootEmpty.
  Draw();
  Fire();
  Recoil();
}

void RaycastWeapon::ReloadMagazine(float bonus) {
  // One reload runs at a time; a request made meanwhile is dropped together with its bonus.
  if (isReloading || !character) return;
  isReloading = true;
  StartCoroutine(ReloadRoutine(bonus));
}

engine::Routine RaycastWeapon::ReloadRoutine(float bonus) {
  if (Character* holder = character.Get()) {
    if (engine::Animator* animator = holder->aliveAnimator.Get()) animator->SetTrigger("Reload");
  }
  co_await engine::Wait{RELOAD_ANIMATION_TIME};
  // The holder is looked up again because it may have gone during the wait. The magazine is
  // refilled even so.
  if (Character* holder = character.Get()) {
    engine::AudioSource* source = holder->audioSource.Get();
    SoundManager* sounds = SoundManager::Instance();
    if (source && sounds) sounds->PlayFxSound(engine::AudioClips::Get("reload"), *source);
  }
  co_await engine::Wait{RELOAD_SOUND_TIME};
  // The bonus is a fraction of the magazine, counted on at most 10 bullets, and may lift the count
  // above the maximum. A magazine of 30 with a bonus of 0.5 reloads to 35; one of 6 reloads to 9.
  CurrentBulletCount = MaxBulletCount + static_cast<int>(std::floor(bonus * static_cast<float>(std::min(MaxBulletCount, 10))));
  EmitMagazine();
  isReloading = false;
}

void RaycastWeapon::ExtendMagazine() {
  // Grows by 40 percent, rounded down and capped at 10 bullets: 20 becomes 28, and 30 becomes 40
  // because its 12 is cut to 10. The gun is also filled at once.
  MaxBulletCount += static_cast<int>(std::floor(std::min(0.4f * static_cast<float>(MaxBulletCount), 10.0f)));
  CurrentBulletCount = MaxBulletCount;
  EmitMagazine();
}

void RaycastWeapon::EmitMagazine() const {
  Character* holder = character.Get();
  // Computer holders' counts stay private; otherwise their shots would overwrite the player's
  // magazine display.
  if (!holder || !holder->isPlayer) return;
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitUpdateGunWeapon(CurrentBulletCount, MaxBulletCount);
}

void RaycastWeapon::OnAttackFrame() {
  Weapon::OnAttackFrame();
  // No new ray is cast here; the outcome rests on the last pass of Draw.
  if (results.Empty()) {
    ShootEmpty();
    return;
  }
  KillAllInRange();
  DestroyBreakableObjects();
}

void RaycastWeapon::KillAllInRange() {
  for (size_t i = 0; i < results.Characters.size(); ++i) {
    Character* victim = results.Characters[i].Get();
    // The victim may have vanished or changed since the pass, so it is checked again, and humans
    // are never hurt by this weapon.
    if (victim && !EnumUti::IsHuman(victim->role) && victim->CanDie) Execute(*victim);
  }
}

float RaycastWeapon::CalculateDamage(const Character& victim) {
  const GameManager* game = GameManager::Instance();
  const LevelManager* match = LevelManager::Instance();
  const Character* holder = character.Get();
  DamageCase c{};
  // The random factor gives 30 percent either way: a Damage of 40 becomes 28 to 52. Without a game
  // manager the level counts as 1, and without a level manager the player's role counts as human.
  c.base = engine::Random::Range(0.7f, 1.3f) * Data->Damage;
  c.level = game ? game->dataLevel.displayLevel : 1;
  c.playerRole = match ? match->playerRole : Role::Human;
  c.victimIsPlayer = victim.isPlayer;
  c.holderIsPlayer = holder && holder->isPlayer;
  // Both stats are the player's, whoever shoots or is hit; GunDamage decides which of them
  // applies.
  c.armour = weapon_hits::PlayerStat(Stats::Type::Armor);
  c.damageStat = weapon_hits::PlayerStat(Stats::Type::Damage);
  return GunDamage(c);
}

// The order of the cases matters: a player victim is settled first, so the damage stat counts only
// for a player's shots at others. For a player who is not human the base is first scaled, from
// 0.25 at level 1 up to full strength at level 16.
float RaycastWeapon::GunDamage(const DamageCase& c) {
  const float steps = static_cast<float>(c.level - 1);
  float base = c.base;
  // A player on the monster side faces weaker guns early on.
  if (c.playerRole != Role::Human) base *= std::min(0.25f + 0.05f * steps, 1.0f);
  // Armour comes off before the level factor, which runs from 0.25 at level 1 to 0.5 at level 11.
  // A base of 40 against 10 armour gives 7.5 at level 1 and 15 from level 11 on.
  if (c.victimIsPlayer) return (base - c.armour) * std::clamp(0.25f + 0.025f * steps, 0.25f, 0.5f);
  if (c.holderIsPlayer) return base + c.damageStat;
  return base;
}

void RaycastWeapon::Execute(Character& victim) {
  Character* holder = character.Get();
  if (!holder) return;
  const float damage = CalculateDamage(victim);
  weapon_hits::Damage(victim, damage, holder->gameObject());
  weapon_hits::VibrateForDamage(victim, damage);
  weapon_hits::EmitCombat(*holder, victim);
  if (GunWeaponUser* gun = Gun()) gun->PlayMuzzle();
  engine::GameObject* tracer = TakeTracer();
  SetTrail(tracer, true);
  // Copied because a later Draw may overwrite hitPoint while this tracer is still flying.
  const engine::Vector3 point = hitPoint;
  engine::Handle<engine::GameObject> tracerHandle(tracer);
  engine::Handle<Character> victimHandle(victim);
  auto arrive = [self = engine::Handle<RaycastWeapon>(this), tracerHandle, victimHandle, point] {
    if (RaycastWeapon* gun = self.Get()) gun->OnTracerArrived(tracerHandle, victimHandle, point);
  };
  // Without a tracer the arrival runs at once, since the victim's death is handled there and must
  // not depend on a visual effect.
  if (!tracer) {
    arrive();
    return;
  }
  const float time = engine::Distance(tracer->transform().position(), point) / HIT_TRACER_SPEED;
  gameObject().engine().tweens().Move(tracer->transform(), point, time).OnComplete(arrive);
}

void RaycastWeapon::OnTracerArrived(engine::Handle<engine::GameObject> tracer, engine::Handle<Character> victimHandle,
                                    engine::Vector3 point) {
  Character* victim = victimHandle.Get();
  Character* holder = character.Get();
  // The victim disappeared during the flight, so all that remains is to give the tracer back to
  // the pool.
  if (!victim) {
    if (engine::GameObject* t = tracer.Get()) SimplePool::Despawn(t);
    return;
  }
  engine::GameObject* t = tracer.Get();
  // The tracer's heading stands for the direction of the shot; without a tracer the world's
  // forward axis takes its place.
  const engine::Vector3 forward = t ? t->transform().forward() : engine::kForward;
  // The blood faces back along the shot, towards where it came from.
  weapon_hits::SpawnBlood(point, -forward, nullptr);
  weapon_hits::PlayHitSound(*victim);
  if (t) {
    SetTrail(t, false);
    t->transform().SetPosition(point);
    // Attached to the head after being placed at the hit point, so the tracer moves with the
    // victim until it returns to the pool.
    t->transform().SetParent(&weapon_hits::HeadOf(*victim).transform(), true);
    engine::Handle<engine::GameObject> stuck(t);
    gameObject().engine().tweens().DelayedCall(t->GetInstanceId(), TRACER_STICK_TIME, [stuck] {
      if (engine::GameObject* object = stuck.Get()) SimplePool::Despawn(object);
    });
  }
  // The damage was already dealt in Execute, so this only finds out whether the victim survived
  // it.
  if (victim->GetHealth().CurrentHealth() > 0) return;
  // If the holder has gone meanwhile, nobody is credited with the kill, but the body still falls.
  if (holder) holder->Kill(*victim);
  weapon_hits::RagdollOn(*victim);
  // Pushes along the shot with a slight lift, three parts forward to one part up, after the
  // ragdoll is switched on.
  weapon_hits::PushHead(*victim, forward * 3.0f + engine::kUp);
}

void RaycastWeapon::ShootEmpty() {
  Character* holder = character.Get();
  engine::GameObject* tracer = TakeTracer();
  if (GunWeaponUser* gun = Gun()) gun->PlayMuzzle();
  if (!holder || !tracer || !rangeData) return;
  // An earlier miss may have shrunk this pooled tracer to nothing, so its full size is restored
  // before it flies.
  tracer->transform().SetLocalScale(engine::Vector3(1));
  SetTrail(tracer, true);
  const engine::Transform& eye = EyeOf(*holder);
  const engine::Vector3 target = eye.position() + eye.forward() * rangeData->Range;
  auto& tweens = gameObject().engine().tweens();
  engine::Handle<engine::GameObject> handle(tracer);
  tweens.Move(tracer->transform(), target, MISS_TRACER_TIME).OnComplete([handle] { SetTrail(handle.Get(), false); });
  // The tracer shrinks over the same time as it flies, and the end of the shrinking returns it to
  // the pool.
  tweens.Scale(tracer->transform(), engine::Vector3(0), MISS_TRACER_TIME).SetEase(engine::Ease::OutQuad).OnComplete([handle] {
    if (engine::GameObject* object = handle.Get()) SimplePool::Despawn(object);
  });
}

void RaycastWeapon::DestroyBreakableObjects() {
  for (const auto& [objectHandle, point] : results.BreakableObjects) {
    engine::GameObject* tracer = TakeTracer();
    const engine::Handle<engine::GameObject> target = objectHandle;  // a structured binding cannot be captured
    const engine::Vector3 hit = point;
    // Each object gets its own callback with its own handles and hit point. The object still
    // breaks if the gun has gone by then; only the muzzle effect is left out.
    auto arrive = [self = engine::Handle<RaycastWeapon>(this), target, hit, tracer = engine::Handle<engine::GameObject>(tracer)] {
      RaycastWeapon* gun = self.Get();
      if (GunWeaponUser* user = gun ? gun->Gun() : nullptr) user->PlayMuzzle();
      if (engine::GameObject* t = tracer.Get()) SimplePool::Despawn(t);
      if (engine::GameObject* object = target.Get()) BreakObject(*object, hit);
    };
    // As with a victim, a missing tracer means immediate arrival, so the object breaks in any
    // case.
    if (!tracer) {
      arrive();
      continue;
    }
    const float time = engine::Distance(tracer->transform().position(), point) / BREAK_TRACER_SPEED;
    gameObject().engine().tweens().Move(tracer->transform(), point, time).OnComplete(arrive);
  }
}

GunWeaponUser* RaycastWeapon::Gun() const { return dynamic_cast<GunWeaponUser*>(User()); }

// Null without a gun user or a tracer template, so callers must cope with that. A tracer handed
// out has to be despawned by the caller when its flight is over.
engine::GameObject* RaycastWeapon::TakeTracer() const {
  GunWeaponUser* gun = Gun();
  if (!gun || !gun->arrow) return nullptr;
  // Without a muzzle object the tracer starts from the gun user's own transform.
  const engine::GameObject* muzzle = gun->arrowPoint.Get();
  const engine::Transform& from = muzzle ? muzzle->transform() : gun->transform();
  return SimplePool::Spawn(gun->arrow, from.position(), from.rotation(), true);
}

}  // namespace hh
