#pragma once
// A character that counts hits instead of hit points: each lethal strike costs one of its
// maxHealth hits, and only the last one kills. Every survived strike splashes blood from the
// side the blow came from and answers the weapon with false.

#include "characters/character.h"

namespace engine {
class ParticleSystem;
}

namespace hh {

class PlayerWithHealth : public Character {
 public:
  int maxHealth = 5;
  engine::Handle<engine::ParticleSystem> bloodSplashFX;
  // The gauge of hits left (current / max); the match HUD draws it.
  float heathBar = 1;
  engine::Event<Character&> OnGetHit;

  int currentHealth() const { return currentHealth_; }
  void SetCurrentHealth(int value);

  void Awake() override;

  void Revive() override;
  void Renew(bool isResetCollector) override;
  bool Die(Character* killer) override;

 private:
  void SplashBlood(const Character* killer);

  int currentHealth_ = 5;
};

}  // namespace hh
