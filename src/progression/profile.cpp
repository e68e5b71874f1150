/*
 * Applies signed gold and key changes to the balances held by the current PlayerDataManager and
 * notifies the top bar; without a manager, reads give 0 and changes do nothing.
 */
#include "progression/profile.h"

#include "progression/player_data_manager.h"

namespace hh {

Profile::Profile() {
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!data) return;
  if (!data->GetUnlockSkin(TypeEquipment::SKILL, 0)) data->SetUnlockSkin(TypeEquipment::SKILL, 0);
  // A missing key already reads as 0, so this writes only when -1 was stored.
  if (data->GetIdEquipSkin(TypeEquipment::SKILL) == -1) data->SetIdEquipSkin(TypeEquipment::SKILL, 0);
}

int Profile::GetGold() const {
  PlayerDataManager* data = PlayerDataManager::Instance();
  return data ? data->GetGold() : 0;
}

int Profile::GetKey() const {
  PlayerDataManager* data = PlayerDataManager::Instance();
  return data ? data->GetKey() : 0;
}

void Profile::AddGold(int goldBonus, std::string_view) {
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!data) return;
  data->SetGold(data->GetGold() + goldBonus);
  if (data->actionUITop.HasListeners()) data->actionUITop.Invoke(TypeItem::Coin);
}

void Profile::AddKey(int amount, std::string_view) {
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!data) return;
  data->SetKey(data->GetKey() + amount);
  // Only a gain of exactly one key raises the event; spending and larger grants do not.
  if (amount == 1 && data->actionUITop.HasListeners()) data->actionUITop.Invoke(TypeItem::Key);
}

}  // namespace hh
