#pragma once
// The weapons a character carries, in order (index 0 is the one in use). This is the part that
// exists now: the list stays empty until weapons are built, and each operation only records
// what it was asked, so the character's side of the contract can be exercised; the weapons
// work replaces the inside.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class Weapon;

class CharacterWeaponManager : public engine::Component {
 public:
  std::vector<engine::Handle<Weapon>> weapons;

  const std::vector<engine::Handle<Weapon>>& Weapons() const { return weapons; }
  bool IsNull() const { return weapons.empty(); }

  // One weapon tick, called by the behaviour that runs the character (not by the engine, so a
  // dead or frozen character's weapons stand still).
  void OnUpdate() { ++updateCount; }
  void CleanUpWeapon() { ++cleanUpCount; }
  void SetDefaultLayer(bool isPlayer) {
    ++defaultLayerCount;
    lastLayerIsPlayer = isPlayer;
  }
  void SetFPSLayer(bool isPlayer) { lastLayerIsPlayer = isPlayer; }
  // The attack frame of the holder's animation reached the weapon at `index`.
  void OnAttackFrame(int index) {
    ++attackFrameCount;
    lastAttackFrameIndex = index;
  }

  int updateCount = 0;
  int cleanUpCount = 0;
  int defaultLayerCount = 0;
  bool lastLayerIsPlayer = false;
  int attackFrameCount = 0;
  int lastAttackFrameIndex = -1;
};

}  // namespace hh
