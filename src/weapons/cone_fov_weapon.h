#pragma once
// Weapons that strike what the holder sees. The cone weapon runs a detection pass every frame
// while it may attack and starts an attack when the pass sees a target or a breakable object; on
// the attack frame it hits every hunted character inside range and angle (seen or not: walls and
// invisibility only hide targets from the pass) and breaks what the pass saw. The monster melee
// weapon kills humans outright with a grab; the bat and the sword damage monsters and knock
// them back.

#include <memory>

#include "engine/core/event.h"
#include "weapons/field_of_view.h"
#include "weapons/weapon.h"

namespace hh {

class ConeFOVWeapon : public Weapon {
 public:
  std::unique_ptr<FieldOfView> fieldOfView;

  void Start() override;
  void OnAttackFrame() override;
  void OnUpdate() override;
  bool CanAttack() override;
  bool IsInRange(const engine::Vector3& position, float size) override;
  bool HasTargetInRange() override;
  void Renew() override;
  void CleanUp() override;
  bool ShouldAIAttack() override;
  virtual bool CanKill(Character* target);
  virtual void Execute(Character& victim);
  virtual void DestroyBreakableObjects();

  void OnManualAttack(int index) override;

 protected:
  // The per-frame decision; `allowManualExit` lets a player's hand-fired weapon skip it.
  void DecideAttack(bool allowManualExit);
  // The melee damage of the human weapons: the player's hit always kills, the player takes 0.3.
  float CalculateDamage(const Character& victim) const;

 private:
  void KillAllInRange(bool& anyExecuted);
  void PlayKillSound();
};

class ZombieWeapon : public ConeFOVWeapon {
 public:
  static constexpr int GRAB_VIBRATION_MS = 120;
  static constexpr float HOLD_AFTER_PLAYER_KILL = 0.6f;

  void OnUpdate() override;
  bool ShouldAIAttack() override;
  bool CanKill(Character* target) override;
  void Execute(Character& victim) override;
};

class BatWeapon : public ConeFOVWeapon {
 public:
  void Execute(Character& victim) override;
};

class SwordWeapon : public ConeFOVWeapon {
 public:
  void Execute(Character& victim) override;
};

}  // namespace hh
