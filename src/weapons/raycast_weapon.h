#pragma once
// A gun: each frame one ray straight ahead from the holder's eye; when its first hit is an enemy
// or a breakable object the gun fires one bullet. Damage and the visible tracer follow on the
// attack frame. Guns reload by themselves when empty (and by the reload button for the player),
// report the magazine to the HUD, and grow their magazine with the magazine booster.

#include <limits>

#include "engine/core/event.h"
#include "weapons/weapon.h"
#include "weapons/weapon_hits.h"

namespace hh {

class GunWeaponUser;

class RaycastWeapon : public Weapon {
 public:
  static constexpr float RELOAD_ANIMATION_TIME = 0.5f;
  static constexpr float RELOAD_SOUND_TIME = 1.0f;
  static constexpr float HIT_TRACER_SPEED = 1000;
  static constexpr float BREAK_TRACER_SPEED = 200;
  static constexpr float MISS_TRACER_TIME = 0.3f;
  static constexpr float TRACER_STICK_TIME = 3;
  static constexpr float NO_HIT = std::numeric_limits<float>::infinity();

  const RangeWeaponData* rangeData = nullptr;
  int CurrentBulletCount = 0;
  int MaxBulletCount = 0;
  bool isReloading = false;
  engine::Vector3 hitPoint{NO_HIT};
  PassResults results;
  float offsetY = 2;
  float lastRecoil = 0;  // magnitude of the last kick, for the camera and the crosshair

  void Start() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnAttackFrame() override;
  bool CanAttack() override;
  bool IsInRange(const engine::Vector3& position, float size) override;
  bool HasTargetInRange() override { return !results.Empty(); }
  void Renew() override;
  void CleanUp() override;
  bool ShouldAIAttack() override;
  virtual void Draw();
  virtual void DestroyBreakableObjects();

  // False, with the invalid-data message logged, when Data is not a RangeWeaponData.
  bool Init();
  void ReloadMagazine(float bonus);
  void ExtendMagazine();
  void Fire();
  void Recoil();
  void OnManualAttack(int index) override;
  void KillAllInRange();
  void Execute(Character& victim);
  float CalculateDamage(const Character& victim);

  // The damage rule: `base` is the drawn share of Data.Damage, `level` the player's shown level.
  struct DamageCase {
    float base;
    int level;
    Role playerRole;
    bool victimIsPlayer;
    bool holderIsPlayer;
    float armour;      // the player's armour stat value
    float damageStat;  // the player's damage stat value
  };
  static float GunDamage(const DamageCase& c);
  void ShootEmpty();

  const std::vector<engine::Handle<Character>>& Characters() const { return results.Characters; }

 private:
  engine::Routine ReloadRoutine(float bonus);
  GunWeaponUser* Gun() const;
  // A tracer from the pool at the muzzle's pose; null without a tracer template.
  engine::GameObject* TakeTracer() const;
  void EmitMagazine() const;
  void OnTracerArrived(engine::Handle<engine::GameObject> tracer, engine::Handle<Character> victim,
                       engine::Vector3 point);

  engine::EventToken magazineToken_{};
  bool subscribed_ = false;
};

}  // namespace hh
