#pragma once
// Kinds of shop items and the two balances. The member names are part of stored key names
// ("DataTypeSkinHAT3"), so they are spelled exactly as declared.

namespace hh {

enum class TypeEquipment { HAT = 0, SKIN = 1, PET = 2, SKILL = 3, COIN = 4 };

enum class TypeItem { Coin = 0, Key = 1 };

inline const char* TypeEquipmentName(TypeEquipment type) {
  switch (type) {
    case TypeEquipment::HAT: return "HAT";
    case TypeEquipment::SKIN: return "SKIN";
    case TypeEquipment::PET: return "PET";
    case TypeEquipment::SKILL: return "SKILL";
    case TypeEquipment::COIN: return "COIN";
  }
  return "UNKNOWN";
}

}  // namespace hh
