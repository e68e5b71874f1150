/*
 * Turns a lethal strike into the loss of one hit and passes it to the base class once none is
 * left. SetCurrentHealth is the one method that changes the count, so the gauge keeps in step with
 * it; waking, reviving and renewing refill through it.
 */
#include "characters/player_with_health.h"

#include "characters/character_reader.h"
#include "characters/content_refs.h"
#include "engine/scene_view/particle_system.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("PlayerWithHealth", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  auto& player = object.AddComponent<PlayerWithHealth>();
  ReadCharacterFields(player, object, fields, context);
  player.maxHealth = context.Int(object, fields, "maxHealth", player.maxHealth);
  content::ComponentRef<engine::ParticleSystem>(context, object, fields, "bloodSplashFX", player,
                                                &PlayerWithHealth::bloodSplashFX);
});
}  // namespace

void PlayerWithHealth::Awake() {
  Character::Awake();
  SetCurrentHealth(maxHealth);
}

void PlayerWithHealth::SetCurrentHealth(int value) {
  currentHealth_ = value;
  // 3 hits of 5 give 0.6. A maxHealth of zero would divide by zero, so the gauge reads empty
  // instead.
  heathBar = maxHealth > 0 ? static_cast<float>(value) / static_cast<float>(maxHealth) : 0.0f;
}

void PlayerWithHealth::Revive() {
  Character::Revive();
  SetCurrentHealth(maxHealth);
}

void PlayerWithHealth::Renew(bool isResetCollector) {
  Character::Renew(isResetCollector);
  SetCurrentHealth(maxHealth);
}

bool PlayerWithHealth::Die(Character* killer) {
  if (!CanDie) return false;
  // Listeners run before the hit is taken off, so they still see the old count.
  OnGetHit.Invoke(*this);
  SetCurrentHealth(currentHealth_ - 1);
  // With a maxHealth of 5, strikes one to four return false and the fifth returns the base class's
  // answer.
  if (currentHealth_ <= 0) return Character::Die(killer);
  SplashBlood(killer);
  return false;
}

void PlayerWithHealth::SplashBlood(const Character* killer) {
  engine::ParticleSystem* blood = bloodSplashFX.Get();
  if (!blood) return;
  if (killer) {
    const engine::Vector3 me = transform().position();
    engine::Vector3 from = killer->transform().position();
    // Levelled so that the splash points horizontally away from the killer. When both stand on one
    // spot there is no direction, and the effect keeps its last rotation.
    from.y = me.y;
    if (engine::SqrMagnitude(me - from) > 1e-6f) blood->transform().SetRotation(engine::LookRotation(me - from));
  }
  blood->Play();
}

}  // namespace hh
