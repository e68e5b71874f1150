#pragma once
// Everything the lobby sells and pays, made once over the player data store and the tables:
// the character shop, the wheel, the reward popup and the win screen's reward progress, the
// daily gift, the key chest, the event shop and the upgrade panel. The lobby's screens draw
// these objects and the autopilot spends through them, with the same calls; whoever owns the
// economy ticks it every frame with the unscaled frame time.

#include "progression/daily_gift.h"
#include "progression/lucky_wheel.h"
#include "progression/popup_chest_key.h"
#include "progression/reward_popups.h"
#include "progression/shop_character.h"
#include "progression/shop_event.h"
#include "progression/ui_upgrade.h"

namespace hh {

class Economy {
 public:
  // `stats` are the ones the match reads; `coinInitial` and `coinIncrease` price the upgrades.
  Economy(PlayerDataManager& data, Profile& profile, Stats& stats, int coinInitial, int coinIncrease,
          const EconomyTables& tables = EconomyTables::Shared());

  void Update(float unscaledDeltaTime);
  // The key chest is on offer from this many keys.
  bool OffersChest() const;

  PopupRewardEndGame popupReward;
  PopupShowRewards showRewards;
  ShopCharacter shopCharacter;
  LuckyWheel luckyWheel;
  DailyGiftUI dailyGift;
  PopupChestKey chestKey;
  UiShopEvent shopEvent;
  UIUpgrade upgrade;

 private:
  Profile& profile_;
};

}  // namespace hh
