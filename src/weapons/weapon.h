#pragma once
// A weapon: a component on a weapon object somewhere under its holder. It decides once per
// frame (OnUpdate, driven by the holder's behaviour through CharacterWeaponManager) whether the
// holder should start an attack, and does its damage later, on the attack frame of the holder's
// attack animation (OnAttackFrame). The nine virtual operations below are what every weapon
// kind overrides; kinds add their own after them.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "weapons/weapon_data.h"

namespace engine {
class GameObject;
}

namespace hh {

class Character;
class WeaponUser;

class Weapon : public engine::Component {
 public:
  engine::Handle<Character> character;  // the holder; null leaves the weapon inert
  const WeaponData* Data = nullptr;     // shared asset, lives for the run
  engine::Handle<WeaponUser> weaponUser;

  // 1. Binds the holder from the parents; a holder-less weapon stays inert.
  void Start() override;
  // 2. The holder's attack animation reached its attack frame.
  virtual void OnAttackFrame();
  // 3. The per-frame decision.
  virtual void OnUpdate();
  // 4.
  virtual bool CanAttack() { return false; }
  // 5. Whether a body of radius `size` at `position` lies inside the weapon's reach.
  virtual bool IsInRange(const engine::Vector3& /*position*/, float /*size*/) { return false; }
  // 6. Whether the last detection pass found anything to hit.
  virtual bool HasTargetInRange() { return false; }
  // 7. Rebuilds the run-time state from Data.
  virtual void Renew() {}
  // 8. Drops run-time state and visuals.
  virtual void CleanUp() {}
  // 9. Whether some character this weapon hunts is in range now.
  virtual bool ShouldAIAttack() { return false; }

  // Drops a key near `center` (a destroyed breakable object's place) when the nav mesh allows.
  static void SpawnKey(const engine::Vector3& center);

  // Whether some other living character that can die, and that `hunted` accepts for this
  // holder, is in range while the weapon can attack: the computer's cue to attack.
  bool AnyHuntedInRange(bool (*hunted)(const Character& holder, const Character& other));

  // Removes scenery tagged "Breakable" that a weapon struck at `impact`, with the break effect,
  // maybe dropping a key. Scenery made of loose pieces (a BreakableObject, or a piece of one)
  // bursts apart from under the blow, with its own sound; anything else is destroyed outright.
  static void BreakObject(engine::GameObject& object, const engine::Vector3& impact);

  // This weapon's index in its holder's weapon list; -1 when it is not in it.
  int IndexInHolder() const;
  WeaponUser* User() const;

  // A press of the attack button, heard by the player's weapon that does not attack by itself
  // once ListenForManualAttack has run.
  virtual void OnManualAttack(int /*index*/) {}
  void OnDestroy() override;

 protected:
  // From now on, while this is the player's weapon and it does not attack by itself, every press
  // of the attack button reaches OnManualAttack; later calls change nothing.
  void ListenForManualAttack();
  // Binds `character` from the parents; false when there is none.
  bool BindHolder();
  // The attack every kind starts the same way: attack sound, the holder's attack, the weapon
  // index and (when `withCooldown`) the next time the holder may attack.
  void BeginAttack(bool withCooldown = true);
  void PlayOnHolder(const std::string& clip);
  // The holder's field-of-view object's transform (falls back to the holder's own).
  engine::Transform* ViewTransform() const;
  // The strip of reach shared by guns and projectile weapons: within half the holder's
  // ScaleRatio of the view origin, or a circle of `size` crossing the strip `Range` long.
  bool IsInStrip(const engine::Vector3& position, float size, float range) const;

 private:
  engine::EventToken manualToken_{};
  bool listensForManualAttack_ = false;
};

}  // namespace hh
