/*
 * Keeps hit points between 0 and MaxHealth and reports the change that really took place, not the
 * amount asked for. TakeDamage stamps a time that Heal checks before it gives anything back.
 */
#include "characters/health.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("Health", [](engine::GameObject& object, const engine::Json& fields,
                                                        engine::LoadContext& context) {
  auto& health = object.AddComponent<Health>();
  health.MaxHealth = context.Float(object, fields, "MaxHealth", health.MaxHealth);
  health.CriticalHealthRatio = context.Float(object, fields, "CriticalHealthRatio", health.CriticalHealthRatio);
  health.Invincible = context.Bool(object, fields, "Invincible", false);
});
}  // namespace

void Health::Awake() {
  currentHealth_ = MaxHealth;
  // Starting the clock here also refuses healing for the first 0.75 seconds after Awake.
  takeDamageTime_ = engine::Time::time();
}

void Health::TakeDamage(float damage, engine::GameObject* source) {
  if (Invincible) return;
  // An invincible character has already returned, so hits it ignores do not pause healing.
  takeDamageTime_ = engine::Time::time();
  const float before = currentHealth_;
  // With 3 points left, a damage of 5 is clamped to 0 and listeners hear a loss of 3.
  currentHealth_ = std::clamp(currentHealth_ - damage, 0.0f, MaxHealth);
  const float loss = before - currentHealth_;
  if (loss > 0) OnDamaged.Invoke(loss, source);
  if (currentHealth_ <= 0) OnDie.Invoke(source);
}

void Health::Heal(float amount) {
  if (engine::Time::time() - takeDamageTime_ < healthDelay) return;
  const float before = currentHealth_;
  currentHealth_ = std::clamp(currentHealth_ + amount, 0.0f, MaxHealth);
  const float gain = currentHealth_ - before;
  if (gain > 0) OnHealed.Invoke(gain);
}

}  // namespace hh
