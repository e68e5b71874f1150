#pragma once
// Hit points of a character. Weapons take them; the player's regeneration and renewals give
// them back, but never within healthDelay of the last damage, so a hit always pauses healing.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class GameObject;
}

namespace hh {

class Health : public engine::Component {
 public:
  static constexpr float healthDelay = 0.75f;

  float MaxHealth = 10;
  float CriticalHealthRatio = 0.3f;
  bool Invincible = false;

  // Amount lost, the object that did it (may be null).
  engine::Event<float, engine::GameObject*> OnDamaged;
  // Amount gained.
  engine::Event<float> OnHealed;
  // The object that dealt the last blow (may be null).
  engine::Event<engine::GameObject*> OnDie;

  void Awake() override;

  void TakeDamage(float damage, engine::GameObject* source);
  void Heal(float amount);

  float CurrentHealth() const { return currentHealth_; }
  float takeDamageTime() const { return takeDamageTime_; }
  bool CanPickup() const { return currentHealth_ < MaxHealth; }
  float GetRatio() const { return MaxHealth > 0 ? currentHealth_ / MaxHealth : 0.0f; }
  bool IsCritical() const { return CriticalHealthRatio >= GetRatio(); }

 private:
  float currentHealth_ = 10;
  float takeDamageTime_ = 0;
};

}  // namespace hh
