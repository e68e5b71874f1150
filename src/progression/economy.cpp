/*
 * Wires the lobby's shops and rewards to shared data, tables and one reward popup, then passes the
 * frame time to those that need it.
 */
#include "progression/economy.h"

#include "progression/profile.h"

namespace hh {

// Members are built in the order the class declares them, so popupReward must stay ahead of
// showRewards, luckyWheel and dailyGift, which receive it. The subscription captures `this`, so
// the object must not move afterwards.
Economy::Economy(PlayerDataManager& data, Profile& profile, Stats& stats, int coinInitial, int coinIncrease,
                 const EconomyTables& tables)
    : popupReward(data, profile, tables),
      showRewards(data, tables, popupReward),
      shopCharacter(data, profile, tables),
      luckyWheel(data, profile, tables, popupReward),
      dailyGift(tables, popupReward),
      chestKey(data, profile, tables),
      shopEvent(data, profile, tables),
      upgrade(data, profile, stats, coinInitial, coinIncrease),
      profile_(profile) {
  // A SPIN button of the shop leads to the wheel.
  shopCharacter.OnOpenLuckyWheel.Subscribe([this] { luckyWheel.Show(true); });
}

void Economy::Update(float unscaledDeltaTime) {
  shopCharacter.Update(unscaledDeltaTime);
  luckyWheel.Update(unscaledDeltaTime);
  showRewards.Update(unscaledDeltaTime);
  dailyGift.Update();
}

bool Economy::OffersChest() const { return profile_.GetKey() >= PopupChestKey::KEYS_TO_OFFER; }

}  // namespace hh
