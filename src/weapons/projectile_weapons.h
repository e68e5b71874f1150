#pragma once
// Weapons that fire a real projectile instead of a hit-scan ray. Both look ahead with a few
// parallel rays, start the attack when one finds a target or a breakable object, and fire on the
// attack frame; the projectile's BulletCollisionHandler does the damage. The monster's ranged
// weapon shoots straight at its target point; the thrown weapon lobs its object in an arc.

#include "engine/core/event.h"
#include "weapons/weapon.h"
#include "weapons/weapon_hits.h"

namespace hh {

class BulletCollisionHandler;
class GunWeaponUser;

class ProjectileWeapon : public Weapon {
 public:
  static constexpr float RAY_SPREAD = 0.5f;

  const RangeWeaponData* data = nullptr;
  // The world height of a computer holder's rays, whatever its own height: a holder on a higher
  // floor looks over the heads below. Authored per model to the size of the level's characters.
  float aimHeight = 3;
  PassResults results;

  void Start() override;
  bool CanAttack() override;
  bool IsInRange(const engine::Vector3& position, float size) override;
  bool HasTargetInRange() override { return !results.Empty(); }
  void Renew() override;
  void CleanUp() override {}
  virtual void Draw() = 0;

  // False, with the invalid-data message logged, when Data is not a RangeWeaponData.
  bool Init();
  void OnManualAttack(int index) override = 0;

 protected:
  // The target layer besides the holder's own one.
  virtual int ExtraTargetLayer(const Character& holder) const = 0;
  // Casts the rays from each origin in turn along `direction`, stopping at the first that hits.
  void CastRays(const engine::Vector3* origins, int count, const engine::Vector3& direction);
  // Whether the holder may start an automatic attack now.
  bool MayAutoAttack() const;
  void Fire();
  // A projectile from the model's template at `from`, aimed at `target`, armed with this shot's
  // damage; null without a template.
  BulletCollisionHandler* Launch(const engine::Vector3& from, const engine::Vector3& target);
  engine::Transform& Eye() const;
  GunWeaponUser* Gun() const;

 private:
  void Classify(engine::GameObject& object, const engine::Vector3& point);
};

class ZombieRangeWeapon : public ProjectileWeapon {
 public:
  static constexpr float MANUAL_AIM_HEIGHT = 2;
  static constexpr float SPEED_PER_RANGE = 4;
  static constexpr float ARRIVAL_DELAY = 0.06f;

  engine::Vector3 targetPos{0};

  void OnUpdate() override;
  void OnAttackFrame() override;
  void CleanUp() override;
  bool ShouldAIAttack() override;
  void Draw() override;
  void OnManualAttack(int index) override;

 protected:
  int ExtraTargetLayer(const Character& holder) const override;
};

class ThrowWeapon : public ProjectileWeapon {
 public:
  void OnUpdate() override;
  void OnAttackFrame() override;
  bool ShouldAIAttack() override;
  void Draw() override;
  void OnManualAttack(int index) override;
  void ThrowAt(const engine::Vector3& point);

 protected:
  int ExtraTargetLayer(const Character& holder) const override;
};

}  // namespace hh
