#pragma once
// The visual side of a weapon: the model the holder shows, where its attack effect appears and
// which layer its renderers draw on (the player's weapon camera draws the "FPS" layer). The gun
// variant adds the tracer or projectile template and the muzzle flash; the hammer variant puts
// its effect on the ground.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Template;
class ParticleSystem;
}  // namespace engine

namespace hh {

class Character;
class PresetPositioner;

class WeaponUser : public engine::Component {
 public:
  engine::Handle<Character> character;
  std::string WeaponName;
  engine::Handle<PresetPositioner> presetPositioner;
  const engine::Template* fx = nullptr;       // effect template, spawned at fxPoint's pose
  engine::Handle<engine::GameObject> fxPoint;  // where the attack effect is shown
  engine::Handle<engine::GameObject> newFx;
  std::vector<engine::Handle<engine::GameObject>> renderers;
  float CameraHeight = 0;

  virtual void OnAttackFrame();
  void SetFPSLayer(bool isPlayer);
  void SetDefaultLayer(bool isPlayer);
  bool IsGunner() const;

 protected:
  // Spawns the effect from the pool at a world pose and leaves it there.
  void SpawnFx(const engine::Vector3& position, const engine::Quaternion& rotation);

 private:
  void MoveRenderersTo(int layer);
  void SetWeaponCameraHeight(float height) const;
};

class GunWeaponUser : public WeaponUser {
 public:
  const engine::Template* arrow = nullptr;         // tracer or projectile template
  engine::Handle<engine::GameObject> arrowPoint;   // its starting pose (the muzzle)
  engine::Handle<engine::ParticleSystem> Muzzle;   // optional muzzle flash

  void Start() override;
  void PlayMuzzle() const;
};

class HammerWeaponUser : public WeaponUser {
 public:
  static constexpr float GROUND_RAY_LENGTH = 300;
  static constexpr float HEIGHT_ABOVE_GROUND = 4;

  void OnAttackFrame() override;
};

}  // namespace hh
