#pragma once
// The role rules: which side a role is on, and which monster a computer-controlled killer
// becomes. Killer roles come out of a bag that is refilled, when empty, with a mix that depends
// on how far the player has got; a match empties the bag at its start, so each match draws from
// a fresh mix. How far the player has got is kept by the player data, above this layer: it
// tells through a hook that it fills in (progression/core_hooks.cpp).

#include <vector>

#include "core/types.h"

namespace hh {

class EnumUti {
 public:
  // Every rule about sides goes through this: GiantCamera fights with the humans.
  static bool IsHuman(Role role) { return role == Role::Human || role == Role::GiantCamera; }

  // The player's level record as the killer mix reads it.
  struct LevelRecord {
    int displayLevel = 1;
    int sceneNumber = 1;
  };
  // Fills in the record; false when there is none to read (no player data yet).
  using LevelRecordSource = bool (*)(LevelRecord& record);
  static void SetLevelRecordSource(LevelRecordSource source) { levelRecordSource = source; }

  // Draws from the bag; an empty bag is first refilled with the mix for the player's level
  // record (display level and scene number).
  static Role RandomKillerRole();
  // The same draw for a given display level and scene number.
  static Role RandomKillerRole(int displayLevel, int sceneNumber);
  static Role RandomHumanRole() { return Role::Human; }
  static bool IsGunner(Role /*role*/) { return false; }

  static void ResetKillerRole() { randomKillerRoles.clear(); }
  // Humans draw from no bag; there is nothing to reset.
  static void ResetHumanRole() {}

 private:
  static inline std::vector<Role> randomKillerRoles;
  static inline LevelRecordSource levelRecordSource = nullptr;
};

}  // namespace hh
