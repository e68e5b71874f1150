/*
 * Runs the character shop on top of the player data store, which holds what is owned, worn and
 * watched. A click enters through an item, which writes to the store and then redraws from it by
 * calling Init, so the button flags are a snapshot and not the source of truth. Changing what is
 * worn redraws the whole tab, while an unlock redraws just the item. Video requests advance only
 * while ShopCharacter::Update is called, and their failures leave through OnMessage.
 */
#include "progression/shop_character.h"

#include "core/helper.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "progression/purchase.h"

namespace hh {

namespace {

// What differs between the four kinds of item.
struct KindRules {
  const char* goldLabel;
  const char* videoPlacement;  // skills ask under the pets' placement, as the ads reports expect
  int idAfterRemove;           // what taking the item off leaves equipped
};

KindRules RulesOf(TypeEquipment kind) {
  switch (kind) {
    case TypeEquipment::HAT: return {"shop_skin_hat", Helper::video_shop_hat, -1};
    case TypeEquipment::SKIN: return {"shop_skin", Helper::video_shop_skin, -1};
    case TypeEquipment::PET: return {"shop_pet", Helper::video_shop_pet, -1};
    case TypeEquipment::SKILL: return {"shop_skill", Helper::video_shop_pet, 0};
    case TypeEquipment::COIN: break;
  }
  // COIN is a currency with no tab of its own, so it gets empty labels.
  return {"", "", -1};
}

// The order must match TypeTabShopCharacter, because Tab() uses that enum's values as indices into
// the tabs built from this array.
constexpr TypeEquipment TAB_KINDS[SHOP_TAB_COUNT] = {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET,
                                                     TypeEquipment::SKILL};

std::string VideoProgress(int watched, int needed) {
  return "Get " + std::to_string(watched) + "/" + std::to_string(needed);
}

}  // namespace

// --- Item -----------------------------------------------------------------------------------

void ItemSkinShop::Init(const DataShop& data) {
  data_ = data;
  // Items are reused across redraws, so the buttons of the previous state have to be cleared
  // first.
  buttons_.fill(false);
  priceText_ = std::to_string(data.numberCoinUnlock);
  PlayerDataManager& store = shop_.data();
  if (store.GetUnlockSkin(kind_, data.idSkin)) {
    Show(store.GetIdEquipSkin(kind_) == data.idSkin ? TypeButtonBehavior::REMOVE : TypeButtonBehavior::USE);
    return;
  }
  // The ways to unlock are independent flags, so one item can show several of these buttons
  // together.
  if (data.Has(TypeUnlockSkin::SPIN)) Show(TypeButtonBehavior::SPIN);
  if (data.Has(TypeUnlockSkin::COIN)) Show(TypeButtonBehavior::UNLOCK_BY_COIN);
  if (data.Has(TypeUnlockSkin::VIDEO)) {
    Show(TypeButtonBehavior::UNLOCK_BY_VIDEO);
    progressText_ = VideoProgress(store.GetNumberWatchVideoSkin(kind_, data.idSkin), data.numberVideoUnlock);
  }
}

void ItemSkinShop::OnClickBtnView() {
  if (kind_ == TypeEquipment::PET) {
    shop_.ChangePet(data_.idSkin);
  } else {
    shop_.ChangeSkin(kind_, data_.idSkin);
  }
}

void ItemSkinShop::OnClickBtnBehaviour(int idBehaviour) {
  switch (static_cast<TypeButtonBehavior>(idBehaviour)) {
    case TypeButtonBehavior::SPIN:
      // The shop closes first, so OnBack is raised before the wheel is asked for and listeners get
      // the two events in that order.
      shop_.OnBackPressed();
      shop_.OnOpenLuckyWheel.Invoke();
      return;
    case TypeButtonBehavior::UNLOCK_BY_COIN: UnlockByCoin(); return;
    case TypeButtonBehavior::UNLOCK_BY_VIDEO: {
      // The reward can arrive long after the click. The handle lets the callback find out whether
      // the item still exists, where a bare this could dangle.
      engine::Handle<ItemSkinShop> self(this);
      video_.Start(RulesOf(kind_).videoPlacement, [self](int amount) {
        if (ItemSkinShop* item = self.Get()) item->OnRewardedVideo(amount);
      });
      return;
    }
    case TypeButtonBehavior::REMOVE: Equip(RulesOf(kind_).idAfterRemove); return;
    case TypeButtonBehavior::USE: Equip(data_.idSkin); return;
  }
}

void ItemSkinShop::UnlockByCoin() {
  const int price = data_.numberCoinUnlock;
  // Checked ahead of the purchase so that a shortage brings up the notice under this item and
  // leaves the gold alone. A price equal to the balance is affordable.
  if (shop_.profile().GetGold() < price) {
    shop_.ActiveNotiNotEnoughtGold(*this);
    return;
  }
  PlayerDataManager& store = shop_.data();
  const TypeEquipment kind = kind_;
  const int id = data_.idSkin;
  // The unlock is passed in as a callback so that it belongs to the same transaction as the
  // payment. Buying does not equip: the redraw below then offers USE.
  BuyWithGold(shop_.profile(), price, RulesOf(kind).goldLabel, [&store, kind, id] { store.SetUnlockSkin(kind, id); });
  Init(data_);
}

// Wearing (or taking off) an item re-dresses the player through the store; the preview follows
// and the tab redraws, since another item of the kind has just been taken off.
void ItemSkinShop::Equip(int id) {
  shop_.data().SetIdEquipSkin(kind_, id);
  if (kind_ == TypeEquipment::PET) {
    shop_.ChangePet(id);
  } else {
    // Taking off a skin stores -1, but the preview model still needs a skin, so it falls back to
    // 0. Pets take the other branch because -1 is a valid preview there and means no pet.
    shop_.ChangeSkin(kind_, id < 0 ? 0 : id);
  }
  shop_.ReloadLayout(kind_);
}

void ItemSkinShop::OnRewardedVideo(int amount) {
  // An amount of zero or less means the video earned nothing, so it does not count towards the
  // unlock.
  if (amount <= 0) return;
  PlayerDataManager& store = shop_.data();
  const TypeEquipment kind = kind_;
  const DataShop data = data_;
  // The count and the unlock are written as one group, so a saved full count goes with ownership.
  // With 3 videos needed and 2 stored, count becomes 3 and the item is unlocked; with 1 stored,
  // only the count moves to 2.
  WriteTogether([&store, kind, &data] {
    const int count = store.GetNumberWatchVideoSkin(kind, data.idSkin) + 1;
    if (count >= data.numberVideoUnlock) store.SetUnlockSkin(kind, data.idSkin);
    store.SetNumberWatchVideoSkin(kind, data.idSkin, count);
  });
  Init(data_);
}

void ItemSkinShop::Update(float unscaledDeltaTime) {
  // A value comes back only on the tick the request ends. Statuses without a message, such as a
  // video showing, end quietly here.
  const std::optional<RewardAdStatus> outcome = video_.Update(unscaledDeltaTime);
  if (!outcome) return;
  if (std::optional<std::string> message = RewardStatusMessage(*outcome)) shop_.OnMessage.Invoke(*message);
}

// --- Tab ------------------------------------------------------------------------------------

void TabEquipmentCharacter::Init(const std::vector<DataShop>& listData, bool isResetPosTab) {
  if (isResetPosTab) scrollReset = true;
  // Resizing to the same length keeps the existing objects, so a redraw started from inside an
  // item does not destroy it, and running video requests and handles stay valid.
  items_.resize(listData.size());
  for (size_t i = 0; i < listData.size(); ++i) {
    if (!items_[i]) items_[i] = std::make_unique<ItemSkinShop>(shop_, kind_);
    items_[i]->Init(listData[i]);
  }
}

ItemSkinShop* TabEquipmentCharacter::Find(int idSkin) const {
  for (const auto& item : items_) {
    if (item->data().idSkin == idSkin) return item.get();
  }
  return nullptr;
}

// --- Shop -----------------------------------------------------------------------------------

ShopCharacter::ShopCharacter(PlayerDataManager& data, Profile& profile, const EconomyTables& tables)
    : data_(data), profile_(profile), tables_(tables) {
  for (int i = 0; i < SHOP_TAB_COUNT; ++i) tabs_[static_cast<size_t>(i)] = std::make_unique<TabEquipmentCharacter>(*this, TAB_KINDS[i]);
}

ShopCharacter::~ShopCharacter() = default;

void ShopCharacter::Show(bool isShown) {
  isShown_ = isShown;
  if (isShown) Init();
}

void ShopCharacter::OnBackPressed() {
  Show(false);
  // The notice points at one item and would otherwise still be up when the shop is opened again.
  DisableNotiNotEnoughtGold();
  OnBack.Invoke();
}

void ShopCharacter::Init() {
  for (TypeEquipment kind : TAB_KINDS) TabOf(kind).Init(tables_.shop.List(kind), true);
  ActiveContentTab(static_cast<int>(TypeTabShopCharacter::HAT));
  // The preview is reset to what is worn, which discards anything the player only looked at on the
  // last visit.
  ChangeSkin(TypeEquipment::SKIN, data_.GetWornItem(TypeEquipment::SKIN));
  InitPet();
}

void ShopCharacter::ActiveContentTab(int idTab) {
  if (idTab < 0 || idTab >= SHOP_TAB_COUNT) return;
  currentTab_ = idTab;
  // Choosing a tab also asks for its scroll to be reset, even if it is the current one.
  tabs_[static_cast<size_t>(idTab)]->scrollReset = true;
}

TabEquipmentCharacter& ShopCharacter::TabOf(TypeEquipment kind) {
  for (auto& tab : tabs_) {
    if (tab->kind() == kind) return *tab;
  }
  // A kind without a tab, such as COIN, falls back to the hats, so the reference returned is
  // always valid.
  return *tabs_[0];
}

void ShopCharacter::ReloadLayout(TypeEquipment kind) { TabOf(kind).Init(tables_.shop.List(kind), false); }

void ShopCharacter::InitPet() { ChangePet(data_.GetWornItem(TypeEquipment::PET)); }

void ShopCharacter::ChangePet(int id) { preview_.pet = id; }

void ShopCharacter::ChangeSkin(TypeEquipment typeEquipment, int id) {
  // Hats and skills are accepted but leave the preview as it is, so callers need not sort the
  // kinds first.
  if (typeEquipment == TypeEquipment::SKIN) preview_.skin = id;
}

const ItemSkinShop* ShopCharacter::notEnoughGoldItem() const { return notEnoughGoldItem_.Get(); }

void ShopCharacter::Update(float unscaledDeltaTime) {
  for (auto& tab : tabs_) {
    // Items on hidden tabs are ticked too, so a request started on one tab goes on after the
    // player switches to another.
    for (const auto& item : tab->items()) item->Update(unscaledDeltaTime);
  }
}

bool ShopCharacter::IsWaitingForVideo() const {
  for (const auto& tab : tabs_) {
    for (const auto& item : tab->items()) {
      if (item->IsWaitingForVideo()) return true;
    }
  }
  return false;
}

}  // namespace hh
