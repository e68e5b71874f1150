#pragma once
// A weapon that looks over a strip ahead of the holder with a rounded far end: one ray along the
// left edge and a fan of seven ending on the far half-circle. It attacks while the fire control
// is held and deals a fixed damage to Kira monsters it saw; breakables it sees are left alone.

#include "weapons/weapon.h"
#include "weapons/weapon_hits.h"

namespace hh {

class RectangleFOVWeapon : public Weapon {
 public:
  static constexpr int FAN_RAYS = 7;
  static constexpr float FAN_STEP = 180.0f / FAN_RAYS;
  static constexpr float KIRA_DAMAGE = 7;

  const RectangleFOVData* dataRole = nullptr;
  PassResults results;

  void Start() override;
  void OnAttackFrame() override;
  void OnUpdate() override;
  bool CanAttack() override;
  bool IsInRange(const engine::Vector3& position, float size) override;
  bool HasTargetInRange() override { return !results.Empty(); }
  void Renew() override;
  void CleanUp() override {}
  bool ShouldAIAttack() override;
  virtual engine::Vector2 Size() const;
  virtual void Draw();
  // Breakables seen by this weapon are not broken.
  virtual void DestroyBreakableObjects() {}

  // False, with the invalid-data message logged, when the holder's role has no RectangleFOVData.
  bool Init();

  // Local start and end of ray `k` (0: the left edge, 1..7: the fan) for a strip of `size`.
  static void RayPoints(int k, engine::Vector2 size, engine::Vector3& from, engine::Vector3& to);

 private:
  void Classify(engine::GameObject& object, const engine::Vector3& point);
};

}  // namespace hh
