/*
 * Looks up shop entries by kind and id, checks that an item exists, and turns a random fraction
 * into a whole amount.
 */
#include "progression/economy_tables.h"

#include <algorithm>
#include <cmath>

namespace hh {

const std::vector<DataShop>& DataShopSkin::List(TypeEquipment type) const {
  static const std::vector<DataShop> none;
  switch (type) {
    case TypeEquipment::HAT: return listDataShopHats;
    case TypeEquipment::SKIN: return listDataShopSkins;
    case TypeEquipment::PET: return listDataShopPets;
    case TypeEquipment::SKILL: return listDataShopSkills;
    case TypeEquipment::COIN: break;
  }
  return none;
}

// The pointer leads into the table's own list, so it is valid only until that list changes or is
// reloaded.
const DataShop* DataShopSkin::Find(TypeEquipment type, int id) const {
  const std::vector<DataShop>& list = List(type);
  const auto it = std::find_if(list.begin(), list.end(), [id](const DataShop& d) { return d.idSkin == id; });
  return it == list.end() ? nullptr : &*it;
}

int UniformInRange(float randomValue, int min, int max) {
  if (max <= min) return min;
  const int span = max - min + 1;
  // For 200 .. 499 the span is 300: 0.5 gives 200 + 150 = 350. A value of 1 would give 500, so the
  // clamp holds it at 499.
  return min + std::clamp(static_cast<int>(std::floor(randomValue * static_cast<float>(span))), 0, span - 1);
}

bool EconomyTables::KnowsItem(TypeEquipment type, int id) const {
  switch (type) {
    case TypeEquipment::COIN: return true;
    case TypeEquipment::SKIN: return id >= 0 && id < static_cast<int>(skins.skinTextures.size());
    default: return shop.Find(type, id) != nullptr;
  }
}

}  // namespace hh
