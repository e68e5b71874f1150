/*
 * Runs the event shop, where one base item class handles the clicks and payments and two
 * subclasses decide where ownership, the worn item and the video count are stored. After a change
 * an item raises OnEquip or OnUnequip; MakeItems has wired these to re-initialise the item's tab,
 * which re-reads the store and refreshes its neighbours as well. The events must therefore come
 * after the writes they announce. Messages travel from the item through the screen's own
 * OnMessage.
 */
#include "progression/shop_event.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "engine/prefs/prefs.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "progression/purchase.h"
#include "progression/rewarded_video.h"
#include "services/vantor_remote_config.h"

namespace hh {

// --- Items ----------------------------------------------------------------------------------

int ShopEventItem::VideosWatched() const { return engine::Prefs::GetInt(VideoCountKey(), 0); }

void ShopEventItem::Init(const ItemEventData& data) {
  // Stored first because IsOwned, IsEquipped and VideosWatched below look things up by
  // itemData_.Id.
  itemData_ = data;
  const bool owned = IsOwned();
  showsCoin_ = !owned && data.UnlockType == EventUnlockType::COIN;
  showsVideo_ = !owned && data.UnlockType == EventUnlockType::VIDEO;
  showsUse_ = owned && !IsEquipped();
  showsRemove_ = owned && IsEquipped();
  // A snapshot for drawing only: gold may change before the click, so OnClickCoin compares the
  // live balance again.
  coinUsable_ = profile_.GetGold() >= data.goldPrice;
  priceText_ = std::to_string(data.goldPrice);
  videoText_ = std::to_string(VideosWatched()) + "/" + std::to_string(data.videoPrice);
}

void ShopEventItem::OnClickCoin() {
  if (!showsCoin_ || profile_.GetGold() < itemData_.goldPrice) return;
  // Unlocking and wearing run inside the purchase, together with the payment. A refused purchase
  // returns without raising OnEquip.
  if (!BuyWithGold(profile_, itemData_.goldPrice, "event_shop_item", [this] {
        UnlockEventItem();
        EquipEventItem();
      })) {
    return;
  }
  OnEquip.Invoke();
}

void ShopEventItem::OnClickVideo() {
  if (!showsVideo_) return;
  engine::Handle<ShopEventItem> self(this);
  // Asks once, without the retries of the character shop, so automatic logging is on and any
  // message follows at once. Both kinds of item use the same placement.
  const RewardAdStatus status = ShowAdsReward(
      [self](int amount) {
        ShopEventItem* item = self.Get();
        if (item && amount > 0) item->OnWatchVideo();
      },
      Helper::video_shop_skin, true);
  if (std::optional<std::string> message = RewardStatusMessage(status)) OnMessage.Invoke(*message);
}

void ShopEventItem::OnWatchVideo() {
  WriteTogether([this] {
    // The bonus is paid for each rewarded video, whether or not it completes the price.
    profile_.AddGold(VIDEO_BONUS_GOLD, "video_shop_event_bonus");
    const int watched = VideosWatched() + 1;
    engine::Prefs::SetInt(VideoCountKey(), watched);
    // With a videoPrice of 3 and 2 already watched, this video makes 3 and unlocks the item. The
    // ownership test keeps a late extra video from putting on an item the player has since taken
    // off.
    if (watched >= itemData_.videoPrice && !IsOwned()) {
      UnlockEventItem();
      EquipEventItem();
    }
  });
  // Raised even when nothing was unlocked, because the redraw it causes is what updates the video
  // count on screen.
  OnEquip.Invoke();
}

void ShopEventItem::OnClickUse() {
  if (!showsUse_) return;
  EquipEventItem();
  OnEquip.Invoke();
}

void ShopEventItem::OnClickRemove() {
  if (!showsRemove_) return;
  UnequipEventItem();
  OnUnequip.Invoke();
}

void ShopEventNextbotItem::UnlockEventItem() { data_.SetUnlockNextbot(itemData_.Id); }
void ShopEventNextbotItem::EquipEventItem() { data_.SetEquipNextbot(itemData_.Id); }
// -1 matches no item's id here and stands for no nextbot worn; skins below go back to skin 0
// instead, so the player is still dressed.
void ShopEventNextbotItem::UnequipEventItem() { data_.SetEquipNextbot(-1); }
bool ShopEventNextbotItem::IsOwned() const { return data_.CheckUnlockNextbot(itemData_.Id); }
bool ShopEventNextbotItem::IsEquipped() const { return data_.GetEquipNextbot() == itemData_.Id; }
// The prefix keeps the two kinds apart: nextbot 7 and skin 7 count under NextbotVideo7 and
// SkinVideo7. These are saved preference keys, so changing one loses the progress stored under it.
std::string ShopEventNextbotItem::VideoCountKey() const { return "NextbotVideo" + std::to_string(itemData_.Id); }

void ShopEventSkinItem::UnlockEventItem() { data_.SetUnlockSkin(TypeEquipment::SKIN, itemData_.Id); }
void ShopEventSkinItem::EquipEventItem() { data_.SetIdEquipSkin(TypeEquipment::SKIN, itemData_.Id); }
void ShopEventSkinItem::UnequipEventItem() { data_.SetIdEquipSkin(TypeEquipment::SKIN, 0); }
bool ShopEventSkinItem::IsOwned() const { return data_.GetUnlockSkin(TypeEquipment::SKIN, itemData_.Id); }
bool ShopEventSkinItem::IsEquipped() const { return data_.GetIdEquipSkin(TypeEquipment::SKIN) == itemData_.Id; }
std::string ShopEventSkinItem::VideoCountKey() const { return "SkinVideo" + std::to_string(itemData_.Id); }

// --- Tabs -----------------------------------------------------------------------------------

// The targets are worked out in floating point as the scroll bar is given them; with three
// items or fewer they fall outside 0 .. 1 (or are infinite) and the bar holds them to its ends.
float ShopEventTab::RightArrowTarget(float value, int count) {
  // The number of one-item steps the bar covers. With 7 items it is 4, so from 0.3 the sum is
  // floor(2.2) / 4 = 0.5; with 3 items it is 0 and the infinite result is cut to 1.
  const float hidden = static_cast<float>(count - ITEMS_IN_VIEW);
  return std::clamp(std::min(std::floor(value * hidden + 1) / hidden, 1.0f), 0.0f, 1.0f);
}

// The mirror of the right arrow: with 7 items, 0.6 gives floor(1.4) / 4 = 0.25, and from 0 the
// negative result is raised to 0.
float ShopEventTab::LeftArrowTarget(float value, int count) {
  const float hidden = static_cast<float>(count - ITEMS_IN_VIEW);
  return std::clamp(std::max(std::floor(value * hidden - 1) / hidden, 0.0f), 0.0f, 1.0f);
}

template <class Item>
void UiShopEvent::MakeItems(ShopEventTab& tab, const std::vector<ItemEventData>& list,
                            std::vector<std::unique_ptr<ShopEventItem>>& out) {
  // Items are rebuilt only when the list length changes. Otherwise they are reused, which keeps
  // each event subscribed once and keeps alive the item whose OnEquip is causing this very redraw.
  if (out.size() != list.size()) {
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = std::make_unique<Item>(data_, profile_);
      // Wearing or taking off an item redraws its tab where the player has scrolled it to.
      ShopEventTab* redraw = &tab;
      auto keepScroll = [redraw] {
        // Init sets the scroll back to 0, so the position is saved before it and restored after.
        const float value = redraw->scrollValue;
        redraw->Init();
        redraw->scrollValue = value;
      };
      item->OnEquip.Subscribe(keepScroll);
      item->OnUnequip.Subscribe(keepScroll);
      item->OnMessage.Subscribe([this](const std::string& message) { OnMessage.Invoke(message); });
      out.push_back(std::move(item));
    }
  }
  // Runs for reused items as well, since wearing one item changes which buttons the others should
  // show.
  for (size_t i = 0; i < list.size(); ++i) out[i]->Init(list[i]);
}

void TabNextbot::Init() {
  scrollValue = 0;
  // Read again on each Init, so a changed remote setting shows up the next time the tab is opened
  // or redrawn.
  showsCustomChaser_ = VantorRemoteConfig::EnableCustomNextBot();
  shop_.MakeItems<ShopEventNextbotItem>(*this, shop_.tables().shopEvent.nextbotDatas, shopItems_);
}

void TabEventSkin::Init() {
  scrollValue = 0;
  shop_.MakeItems<ShopEventSkinItem>(*this, shop_.tables().shopEvent.eventSkinDatas, shopItems_);
}

// --- Screen ---------------------------------------------------------------------------------

UiShopEvent::UiShopEvent(PlayerDataManager& data, Profile& profile, const EconomyTables& tables)
    : data_(data), profile_(profile), tables_(tables) {
  // The positions are the tab indices that OnClickBtnTab and Tab take, so the order must not
  // change.
  tabs_[0] = std::make_unique<TabNextbot>(*this);
  tabs_[1] = std::make_unique<TabEventSkin>(*this);
}

UiShopEvent::~UiShopEvent() = default;

void UiShopEvent::Init() {
  for (auto& tab : tabs_) tab->Init();
  OnClickBtnTab(1);
}

void UiShopEvent::Show(bool isShown) {
  isShown_ = isShown;
  if (isShown) Init();
}

void UiShopEvent::OnClickBtnTab(int index) {
  if (index < 0 || index >= TAB_COUNT) return;
  currentTab_ = index;
  // Opening a tab scrolls it to the start and refreshes prices against the gold the player has
  // now, which may have been spent on the other tab.
  tabs_[static_cast<size_t>(index)]->Init();
}

void UiShopEvent::OnBackPressed() {
  // Hidden before OnBack is raised, so listeners already see IsShown() as false.
  Show(false);
  OnBack.Invoke();
}

}  // namespace hh
