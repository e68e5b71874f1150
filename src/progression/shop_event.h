#pragma once
// The event shop: special chasers (nextbots) and event skins, each sold for gold or for a number
// of rewarded videos (every video also pays a little gold), on two scrolling tabs. The screen
// draws these objects and forwards its clicks; the autopilot calls the same operations.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/economy_tables.h"

namespace hh {

class PlayerDataManager;
class Profile;

// One event item. The two kinds differ in what owning, wearing and counting videos mean.
class ShopEventItem : public engine::Object {
 public:
  static constexpr int VIDEO_BONUS_GOLD = 10;

  ShopEventItem(PlayerDataManager& data, Profile& profile) : data_(data), profile_(profile) {}
  ~ShopEventItem() override = default;

  virtual void Init(const ItemEventData& data);
  virtual void UnlockEventItem() = 0;
  virtual void EquipEventItem() = 0;
  virtual void UnequipEventItem() = 0;
  // A rewarded video watched for the item: bonus gold, one more towards the price, and at the
  // price the item is the player's and worn.
  virtual void OnWatchVideo();

  void OnClickCoin();
  void OnClickVideo();
  void OnClickUse();
  void OnClickRemove();

  const ItemEventData& itemData() const { return itemData_; }
  bool ShowsCoin() const { return showsCoin_; }
  bool CoinUsable() const { return coinUsable_; }
  bool ShowsVideo() const { return showsVideo_; }
  bool ShowsUse() const { return showsUse_; }
  bool ShowsRemove() const { return showsRemove_; }
  const std::string& priceText() const { return priceText_; }
  const std::string& videoText() const { return videoText_; }  // "{0}/{1}"

  engine::Event<> OnEquip;
  engine::Event<> OnUnequip;
  engine::Event<const std::string&> OnMessage;  // "No Internet!", "No Video!"

 protected:
  virtual bool IsOwned() const = 0;
  virtual bool IsEquipped() const = 0;
  virtual std::string VideoCountKey() const = 0;

  PlayerDataManager& data_;
  Profile& profile_;
  ItemEventData itemData_;

 private:
  int VideosWatched() const;

  bool showsCoin_ = false;
  bool coinUsable_ = false;
  bool showsVideo_ = false;
  bool showsUse_ = false;
  bool showsRemove_ = false;
  std::string priceText_;
  std::string videoText_;
};

// A special chaser: owned under "Nextbot" + id, worn as the one equipped nextbot.
class ShopEventNextbotItem : public ShopEventItem {
 public:
  using ShopEventItem::ShopEventItem;
  void UnlockEventItem() override;
  void EquipEventItem() override;
  void UnequipEventItem() override;

 protected:
  bool IsOwned() const override;
  bool IsEquipped() const override;
  std::string VideoCountKey() const override;
};

// An event skin: a skin of the skin table that only the event shop sells.
class ShopEventSkinItem : public ShopEventItem {
 public:
  using ShopEventItem::ShopEventItem;
  void UnlockEventItem() override;
  void EquipEventItem() override;
  void UnequipEventItem() override;

 protected:
  bool IsOwned() const override;
  bool IsEquipped() const override;
  std::string VideoCountKey() const override;
};

// A tab: a horizontal list of items, three in view, scrolled by a bar and two arrows.
class ShopEventTab {
 public:
  static constexpr int ITEMS_IN_VIEW = 3;

  virtual ~ShopEventTab() = default;
  virtual void Init() = 0;

  // The arrows show while there is more to see on their side of the scroll value (0 .. 1).
  static bool ShowsLeftArrow(float value) { return value > 0.01f; }
  static bool ShowsRightArrow(float value) { return value < 0.99f; }
  // Where an arrow scrolls to with `count` items: one item on, as the scroll bar holds it
  // (within 0 .. 1: with three items or fewer the arrows jump to the ends).
  static float RightArrowTarget(float value, int count);
  static float LeftArrowTarget(float value, int count);

  const std::vector<std::unique_ptr<ShopEventItem>>& shopItems() const { return shopItems_; }
  float scrollValue = 0;

 protected:
  std::vector<std::unique_ptr<ShopEventItem>> shopItems_;
};

class UiShopEvent;

class TabNextbot : public ShopEventTab {
 public:
  TabNextbot(UiShopEvent& shop) : shop_(shop) {}
  void Init() override;
  // The button to the custom chaser's panel shows when the remote setting enables it.
  bool ShowsCustomChaser() const { return showsCustomChaser_; }

 private:
  UiShopEvent& shop_;
  bool showsCustomChaser_ = false;
};

class TabEventSkin : public ShopEventTab {
 public:
  TabEventSkin(UiShopEvent& shop) : shop_(shop) {}
  void Init() override;

 private:
  UiShopEvent& shop_;
};

class UiShopEvent {
 public:
  static constexpr int TAB_COUNT = 2;  // 0: nextbots, 1: event skins

  UiShopEvent(PlayerDataManager& data, Profile& profile, const EconomyTables& tables);
  ~UiShopEvent();

  // Initialises every tab and opens tab 1.
  void Init();
  void Show(bool isShown);
  bool IsShown() const { return isShown_; }
  void OnClickBtnTab(int index);
  int currentTab() const { return currentTab_; }
  ShopEventTab& Tab(int index) { return *tabs_[static_cast<size_t>(index)]; }
  void OnBackPressed();

  PlayerDataManager& data() const { return data_; }
  Profile& profile() const { return profile_; }
  const EconomyTables& tables() const { return tables_; }

  engine::Event<> OnBack;
  engine::Event<const std::string&> OnMessage;

  // Makes the items of a tab, each wired so that wearing or taking off one redraws its tab.
  template <class Item>
  void MakeItems(ShopEventTab& tab, const std::vector<ItemEventData>& list, std::vector<std::unique_ptr<ShopEventItem>>& out);

 private:
  PlayerDataManager& data_;
  Profile& profile_;
  const EconomyTables& tables_;
  std::array<std::unique_ptr<ShopEventTab>, TAB_COUNT> tabs_;
  int currentTab_ = 1;
  bool isShown_ = false;
};

}  // namespace hh
