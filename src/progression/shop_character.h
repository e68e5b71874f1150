#pragma once
// The character shop's logic: four tabs (hats, skins, pets, skills) of items that the player
// previews, unlocks by gold or by rewarded videos (or on the lucky wheel), and wears or takes
// off. The shop screen draws these objects and forwards its clicks to them; the autopilot calls
// the same operations. What an item shows (its five action buttons, its price and its video
// progress) is its state here, refreshed after every action.
//
// Every change of ownership goes through the player data store; a purchase (gold taken, item
// owned) is one transaction of the preference store.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/economy_tables.h"
#include "progression/rewarded_video.h"

namespace hh {

class PlayerDataManager;
class Profile;
class ShopCharacter;

// The five action buttons every item carries, in their fixed order.
enum class TypeButtonBehavior { SPIN = 0, UNLOCK_BY_COIN = 1, UNLOCK_BY_VIDEO = 2, REMOVE = 3, USE = 4 };
inline constexpr int BUTTON_BEHAVIOR_COUNT = 5;

// The content tabs, in the order of their top tab buttons.
enum class TypeTabShopCharacter { HAT = 0, SKIN = 1, PET = 2, SKILL = 3 };
inline constexpr int SHOP_TAB_COUNT = 4;

// One item of a tab. Its kind decides the gold label, the video placement and what taking it
// off leaves equipped.
class ItemSkinShop : public engine::Object {
 public:
  ItemSkinShop(ShopCharacter& shop, TypeEquipment kind) : shop_(shop), kind_(kind) {}

  // Shows the item's state: USE or REMOVE when owned, else its ways to unlock.
  void Init(const DataShop& data);
  // Previews the item on the shop's model.
  void OnClickBtnView();
  // The action of button `idBehaviour` (a TypeButtonBehavior); other values do nothing.
  void OnClickBtnBehaviour(int idBehaviour);
  // Runs the item's video request, if any; the shop ticks its items every frame.
  void Update(float unscaledDeltaTime);

  TypeEquipment kind() const { return kind_; }
  const DataShop& data() const { return data_; }
  bool IsShown(TypeButtonBehavior button) const { return buttons_[static_cast<size_t>(button)]; }
  const std::string& priceText() const { return priceText_; }
  const std::string& progressText() const { return progressText_; }
  bool IsWaitingForVideo() const { return video_.IsWaiting(); }

 private:
  void Show(TypeButtonBehavior button) { buttons_[static_cast<size_t>(button)] = true; }
  void UnlockByCoin();
  void Equip(int id);
  void OnRewardedVideo(int amount);

  ShopCharacter& shop_;
  TypeEquipment kind_;
  DataShop data_;
  std::array<bool, BUTTON_BEHAVIOR_COUNT> buttons_{};
  std::string priceText_;
  std::string progressText_;
  RetryingRewardRequest video_;
};

// One content tab: the items of one kind, in the shop table's order.
class TabEquipmentCharacter {
 public:
  TabEquipmentCharacter(ShopCharacter& shop, TypeEquipment kind) : shop_(shop), kind_(kind) {}

  // Makes one item per entry of `listData` and shows each; with `isResetPosTab` the screen
  // scrolls back to the first page.
  void Init(const std::vector<DataShop>& listData, bool isResetPosTab);
  TypeEquipment kind() const { return kind_; }
  const std::vector<std::unique_ptr<ItemSkinShop>>& items() const { return items_; }
  ItemSkinShop* Find(int idSkin) const;
  // Set by a reset; the screen scrolls to the first page and clears it.
  bool scrollReset = false;

 private:
  ShopCharacter& shop_;
  TypeEquipment kind_;
  std::vector<std::unique_ptr<ItemSkinShop>> items_;
};

// What the shop's model shows: the previewed skin and pet (the hat shows on the model through
// its mask, the skill through its animation). A pet id of -1 shows no pet.
struct ShopPreview {
  int skin = 0;
  int pet = -1;
};

class ShopCharacter {
 public:
  ShopCharacter(PlayerDataManager& data, Profile& profile, const EconomyTables& tables);
  ~ShopCharacter();

  // Opening the shop: every tab filled from the shop table with its scroll reset, tab 0 (hats)
  // shown, the preview model dressed as the player is and the equipped pet shown.
  void Show(bool isShown);
  bool IsShown() const { return isShown_; }
  // Closing by its back action; the lobby's main screen returns (raised as OnBack).
  void OnBackPressed();
  void Init();
  void ActiveContentTab(int idTab);
  int currentTab() const { return currentTab_; }
  TabEquipmentCharacter& Tab(TypeTabShopCharacter tab) { return *tabs_[static_cast<size_t>(tab)]; }
  TabEquipmentCharacter& TabOf(TypeEquipment kind);

  // Re-fill one tab without resetting its scroll.
  void ReloadLayoutShopHat() { ReloadLayout(TypeEquipment::HAT); }
  void ReloadLayoutShopSkin() { ReloadLayout(TypeEquipment::SKIN); }
  void ReloadLayoutShopPet() { ReloadLayout(TypeEquipment::PET); }
  void ReloadLayoutShopSkill() { ReloadLayout(TypeEquipment::SKILL); }
  void ReloadLayout(TypeEquipment kind);

  void InitPet();
  void ChangePet(int id);
  void ChangeSkin(TypeEquipment typeEquipment, int id);
  const ShopPreview& preview() const { return preview_; }

  // The not-enough-gold notice, shown under one item at a time.
  void ActiveNotiNotEnoughtGold(ItemSkinShop& item) { notEnoughGoldItem_ = &item; }
  void DisableNotiNotEnoughtGold() { notEnoughGoldItem_ = {}; }
  const ItemSkinShop* notEnoughGoldItem() const;

  // Ticks the items' video requests (the shop screen calls it every frame).
  void Update(float unscaledDeltaTime);
  bool IsWaitingForVideo() const;

  PlayerDataManager& data() const { return data_; }
  Profile& profile() const { return profile_; }
  const EconomyTables& tables() const { return tables_; }

  // The screen's answers: the shop closed by its back action, the lucky wheel wanted (a SPIN
  // button), and a message popup to show ("No Internet!", "No Video!").
  engine::Event<> OnBack;
  engine::Event<> OnOpenLuckyWheel;
  engine::Event<const std::string&> OnMessage;

 private:
  PlayerDataManager& data_;
  Profile& profile_;
  const EconomyTables& tables_;
  std::array<std::unique_ptr<TabEquipmentCharacter>, SHOP_TAB_COUNT> tabs_;
  int currentTab_ = 0;
  bool isShown_ = false;
  ShopPreview preview_;
  engine::Handle<ItemSkinShop> notEnoughGoldItem_;
};

}  // namespace hh
