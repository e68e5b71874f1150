/*
 * Turns roles and animation actions into text, with "Unknown" for values outside the enumeration.
 */
#include "core/types.h"

namespace hh {

const char* RoleName(Role role) {
  switch (role) {
    case Role::Human: return "Human";
    case Role::Kira: return "Kira";
    case Role::Vora: return "Vora";
    case Role::Rixa: return "Rixa";
    case Role::Fyra: return "Fyra";
    case Role::GiantCamera: return "GiantCamera";
    case Role::GiantToilet: return "GiantToilet";
  }
  return "Unknown";
}

const char* CharacterActionName(CharacterAction action) {
  // Indexed by the enum's value, so the order must match CharacterAction: Cry = 14 reads the last
  // entry. The bound 15 below must grow with the list.
  static const char* const names[] = {"Attack", "Tremble", "Victory", "Run", "Idle", "Die", "Action", "Skill",
                                      "Taunt", "TauntOption", "Jumping", "Jump", "IsTauntAfterAttack",
                                      "RandomValue", "Cry"};
  const int i = static_cast<int>(action);
  return i >= 0 && i < 15 ? names[i] : "Unknown";
}

}  // namespace hh
