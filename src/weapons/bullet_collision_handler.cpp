/*
 * Flies a thrown projectile along an arc and sets off its blast on touch. ThrowTo stores the
 * flight and Update advances it, while OnTriggerEnter decides which touches call Explode. Reaching
 * the target only ends the flight; it does not explode by itself. One blast can call DestroySelf
 * several times, and isExploded and hitCharacters keep the blast and each victim's damage from
 * repeating.
 */
#include "weapons/bullet_collision_handler.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "characters/health.h"
#include "core/layer.h"
#include "core/simple_pool.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "weapons/weapon.h"
#include "weapons/weapon_hits.h"

namespace hh {

namespace {
// Layers whose touch sets a projectile off.
bool Detonates(int layer) {
  return layer == engine::Layers::BreakableObject || layer == engine::Layers::Default ||
         layer == engine::Layers::Player || layer == engine::Layers::Door;
}
}  // namespace

void BulletCollisionHandler::OnTriggerEnter(engine::Collider& other) {
  if (isExploded) return;
  engine::GameObject* source = emitter.Get();
  // Keeps the projectile from going off on its own thrower. The other collider's root is compared
  // with the emitter itself, so the emitter must be the top of its hierarchy.
  if (source && &other.transform().root() == &source->transform()) return;
  if (Detonates(other.gameObject().layer())) Explode();
}

void BulletCollisionHandler::Explode() {
  if (isExploded) return;
  // Set before any damage is dealt, so a touch reported during the blast cannot start a second
  // one.
  isExploded = true;
  const engine::Vector3 at = transform().position();
  // Doors and the Default layer set the blast off but are not in this mask, so it does nothing to
  // them.
  const int mask = engine::LayerMask::Bit(engine::Layers::BreakableObject) | engine::LayerMask::Bit(engine::Layers::Player);
  const int found = engine::Physics::OverlapSphereNonAlloc(at, DamageRange, hitColliders_, mask);
  for (int i = 0; i < found; ++i) {
    engine::Collider* collider = hitColliders_[static_cast<size_t>(i)];
    engine::GameObject& object = collider->gameObject();
    if (object.layer() == engine::Layers::BreakableObject) {
      // An object with several colliders is found several times; once its removal is requested,
      // the rest are skipped.
      if (!object.IsDestroyRequested()) Break(object);
    } else if (Character* victim = object.GetComponentInParent<Character>()) {
      Hurt(*victim);
    }
  }
  if (hitFX) SimplePool::Spawn(hitFX, at, engine::IdentityRotation(), true);
  DestroySelf();
}

void BulletCollisionHandler::Break(engine::GameObject& object) {
  Weapon::BreakObject(object, transform().position());
  DestroySelf();
}

void BulletCollisionHandler::Hurt(Character& victim) {
  // A character can be found through more than one collider but is hurt only once.
  for (const auto& hurt : hitCharacters) {
    if (hurt.Get() == &victim) return;
  }
  hitCharacters.emplace_back(victim);
  // This role takes no damage, but still uses up the projectile.
  if (victim.role == Role::Vora) {
    DestroySelf();
    return;
  }
  // The player's share stays in Damage: every later victim of this blast takes it as well.
  if (victim.isPlayer) Damage *= PLAYER_DAMAGE_FACTOR;
  engine::GameObject* source = emitter.Get();
  // If the emitter is gone, the projectile itself is named as the source.
  weapon_hits::Damage(victim, Damage, source ? *source : gameObject());
  weapon_hits::VibrateForDamage(victim, Damage);
  Character* attacker = source ? source->GetComponent<Character>() : nullptr;
  if (attacker) weapon_hits::EmitCombat(*attacker, victim);
  weapon_hits::SpawnBlood(transform().position(), -transform().forward(), nullptr);
  weapon_hits::PlayHitSound(victim);
  transform().SetParent(&weapon_hits::HeadOf(victim).transform(), true);
  DestroySelf();
  // Read after the damage, so only a victim with no health left goes limp and is pushed.
  if (victim.GetHealth().CurrentHealth() > 0) return;
  weapon_hits::RagdollOn(victim);
  weapon_hits::PushHead(victim, transform().forward() * 3.0f + engine::kUp);
}

void BulletCollisionHandler::DestroySelf() {
  if (!gameObject().IsDestroyRequested()) gameObject().engine().Destroy(gameObject());
}

void BulletCollisionHandler::ThrowTo(const engine::Vector3& target, float duration, const engine::Quaternion& endRotation) {
  flying_ = true;
  elapsed_ = 0;
  // Update divides by the duration, so zero or less becomes a tiny positive value.
  duration_ = duration > 0 ? duration : engine::kEpsilon;
  start_ = transform().position();
  target_ = target;
  startRotation_ = transform().rotation();
  endRotation_ = endRotation;
}

void BulletCollisionHandler::Update() {
  if (!flying_) return;
  elapsed_ += engine::Time::deltaTime();
  const float t = elapsed_ / duration_;
  engine::Vector3 position = engine::Lerp(start_, target_, t);
  // Half a sine wave adds nothing at either end and the full ARC_HEIGHT midway; at t = 0.25 it
  // adds about 0.71 of it. Without the cap, a last frame past t = 1 would push the projectile
  // below its target.
  position.y += ARC_HEIGHT * std::sin(3.14159265f * std::min(t, 1.0f));
  transform().SetPosition(position);
  transform().SetRotation(glm::slerp(startRotation_, endRotation_, t));
  if (elapsed_ >= duration_) flying_ = false;
}

}  // namespace hh
