/*
 * Spends the player's gold and collects free rewards once per arrival in the lobby, and tallies
 * the gold that comes and goes. Update gets an economy from CurrentEconomy, notices the step from
 * outside the lobby to inside it, and calls Spend at that moment. CurrentEconomy also keeps the
 * gold subscription on the current player data, through Watch, so gold is counted between visits
 * too. While the component lives, the helper's clock follows engine time.
 */
#include "autopilot/lobby_spending.h"

#include <chrono>
#include <cmath>

#include "core/helper.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "ui/lobby/economy_host.h"

namespace autopilot {

namespace {

bool InLobby() {
  const hh::GameManager* game = hh::GameManager::Instance();
  // A level still loading counts as being away from the lobby, so an Update during the load makes
  // the next frame in the lobby a new arrival.
  return game && game->GameStateController && !game->IsLevelLoading && game->CurrentLevelManager() &&
         game->GameStateController->CurrentGameState() == hh::GameState::LOBBY;
}

// The cheapest thing the player can buy now, of either shop.
struct Offer {
  int price = 0;
  hh::ItemSkinShop* item = nullptr;
  hh::ShopEventItem* eventItem = nullptr;
};

void Consider(Offer& best, int price, hh::ItemSkinShop* item, hh::ShopEventItem* eventItem) {
  // The first offer is taken whatever its price, since the 0 in an empty Offer is no real price.
  // After that a tie keeps the earlier one: of 300, 200 and 200, the first 200 wins.
  if (best.item || best.eventItem) {
    if (price >= best.price) return;
  }
  best = Offer{price, item, eventItem};
}

}  // namespace

LobbySpending::LobbySpending() = default;
LobbySpending::~LobbySpending() = default;

void LobbySpending::Awake() { instance_ = this; }

void LobbySpending::Start() {
  const hh::Helper::DateTime start = hh::Helper::Now();
  // The date is read once and captured by value, then moved on by whole seconds of engine time: at
  // 90.7 s the clock shows the start plus 90 s.
  hh::Helper::SetClock([start] {
    return start + std::chrono::seconds(static_cast<long long>(std::floor(engine::Time::unscaledTime())));
  });
}

void LobbySpending::OnDestroy() {
  // The clock's lambda is taken out, and the gold callback is unsubscribed because it captures
  // `this` and must not outlive the component.
  hh::Helper::SetClock({});
  if (hh::PlayerDataManager* data = data_.Get()) data->actionUITop.Unsubscribe(goldToken_);
  // Cleared only if it still points here, so that another instance which has since taken the place
  // keeps it.
  if (instance_.Get() == this) instance_.Reset();
}

// Gives a borrowed pointer, or null while the player data, game manager or profile is missing. An
// economy held by the lobby's screens comes first; the private one is built when first needed and
// kept until the player data changes.
hh::Economy* LobbySpending::CurrentEconomy() {
  hh::PlayerDataManager* data = hh::PlayerDataManager::Instance();
  hh::GameManager* game = hh::GameManager::Instance();
  if (!data || !game || !game->profile) return nullptr;
  if (data != data_.Get()) {
    own_.reset();  // never outlive the records it was made over
    Watch(*data);
  }
  if (hh::Economy* shown = hh::EconomyHost::Get()) return shown;
  if (!own_) {
    own_ = std::make_unique<hh::Economy>(*data, *game->profile, hh::GameManager::stats, game->coinInitial, game->coinIncrease);
  }
  return own_.get();
}

void LobbySpending::Watch(hh::PlayerDataManager& data) {
  // The old subscription has to go before goldToken_ is overwritten, as the token is what ends it.
  if (hh::PlayerDataManager* old = data_.Get()) old->actionUITop.Unsubscribe(goldToken_);
  data_ = &data;
  // Starts from the new data's gold, so the difference between two sets of player data is not
  // booked as earned or spent.
  lastGold_ = data.GetGold();
  goldToken_ = data.actionUITop.Subscribe([this](hh::TypeItem item) {
    if (item == hh::TypeItem::Coin) CountGold();
  });
}

void LobbySpending::CountGold() {
  const hh::PlayerDataManager* data = data_.Get();
  if (!data) return;
  const int gold = data->GetGold();
  // Books the change since the last call: gold going from 100 to 150 and then to 120 adds 50
  // earned and 30 spent. A repeated call without a change adds nothing, so the event and Spend can
  // both call it.
  if (gold > lastGold_) tally_.earned += gold - lastGold_;
  if (gold < lastGold_) tally_.spent += lastGold_ - gold;
  lastGold_ = gold;
}

void LobbySpending::Update() {
  hh::Economy* economy = CurrentEconomy();
  // Only the private economy is advanced here; one that belongs to the lobby's screens is left
  // alone.
  if (economy && economy == own_.get()) economy->Update(engine::Time::unscaledDeltaTime());
  const bool lobby = InLobby();
  // inLobby_ still holds the last frame's answer, so this is true on the first frame of a visit
  // and not on the following ones.
  if (lobby && !inLobby_ && economy) Spend(*economy);
  inLobby_ = lobby;
}

void LobbySpending::Spend(hh::Economy& economy) {
  // Gold is brought up to date first, then rewards, wheel and gift are collected before buying, so
  // that gold they bring can pay for the item.
  CountGold();
  ClaimShownReward(economy);
  SpinFreeWheel(economy);
  TakeDailyGift(economy);
  BuyCheapest(economy);
}

// A reward left showing (a wheel's prize, the chain's item) is claimed before anything else.
void LobbySpending::ClaimShownReward(hh::Economy& economy) {
  hh::PopupRewardEndGame& popup = economy.popupReward;
  if (popup.IsShown()) popup.OnClickClaim();
}

// The autopilot does not watch the wheel turn: the turn is run to its end at once, and what it
// lands on is paid (and claimed) there and then.
void LobbySpending::SpinFreeWheel(hh::Economy& economy) {
  hh::LuckyWheel& wheel = economy.luckyWheel;
  wheel.Show(true);
  ClaimShownReward(economy);  // a reward of the track the spins have reached
  if (wheel.CanSpinFree()) {
    wheel.OnClickBtnFreeSpin();
    wheel.Update(hh::LuckyWheel::TIME_ROTATE);
    ClaimShownReward(economy);
  }
  wheel.Show(false);
}

void LobbySpending::TakeDailyGift(hh::Economy& economy) {
  hh::DailyGiftUI& gift = economy.dailyGift;
  gift.Update();
  if (!gift.IsUsable()) return;
  // The random number comes from the engine's generator and is drawn only when the gift is really
  // taken.
  gift.OnClick(engine::Random::value());
  ClaimShownReward(economy);
}

void LobbySpending::BuyCheapest(hh::Economy& economy) {
  const int gold = economy.shopCharacter.profile().GetGold();
  // Holds borrowed pointers into the shops' item lists, so a shop must not be rebuilt between its
  // scan and the click below.
  Offer best;
  economy.shopCharacter.Init();
  for (int tab = 0; tab < hh::SHOP_TAB_COUNT; ++tab) {
    for (const auto& item : economy.shopCharacter.Tab(static_cast<hh::TypeTabShopCharacter>(tab)).items()) {
      const int price = item->data().numberCoinUnlock;
      if (item->IsShown(hh::TypeButtonBehavior::UNLOCK_BY_COIN) && price <= gold) Consider(best, price, item.get(), nullptr);
    }
  }
  economy.shopEvent.Init();
  for (int tab = 0; tab < hh::UiShopEvent::TAB_COUNT; ++tab) {
    for (const auto& item : economy.shopEvent.Tab(tab).shopItems()) {
      if (item->ShowsCoin() && item->CoinUsable()) Consider(best, item->itemData().goldPrice, nullptr, item.get());
    }
  }
  const int before = gold;
  // Each Consider call passes one item and one null, so at most one of these two clicks happens,
  // and a visit buys at most one item.
  if (best.item) best.item->OnClickBtnBehaviour(static_cast<int>(hh::TypeButtonBehavior::UNLOCK_BY_COIN));
  if (best.eventItem) best.eventItem->OnClickCoin();
  // A purchase is recognised by the gold having dropped, so a click that bought nothing is not
  // counted.
  if (economy.shopCharacter.profile().GetGold() < before) ++tally_.bought;
}

int LobbySpending::ItemsOwned(const hh::PlayerDataManager& data) {
  const hh::EconomyTables& tables = hh::EconomyTables::Shared();
  int owned = 0;
  for (hh::TypeEquipment type : {hh::TypeEquipment::HAT, hh::TypeEquipment::SKIN, hh::TypeEquipment::PET, hh::TypeEquipment::SKILL}) {
    for (const hh::DataShop& item : tables.shop.List(type)) owned += data.GetUnlockSkin(type, item.idSkin) ? 1 : 0;
  }
  // Event skins are looked up under the same SKIN type as the shop's skins, while the bots have an
  // unlock check of their own.
  for (const hh::ItemEventData& skin : tables.shopEvent.eventSkinDatas) owned += data.GetUnlockSkin(hh::TypeEquipment::SKIN, skin.Id) ? 1 : 0;
  for (const hh::ItemEventData& bot : tables.shopEvent.nextbotDatas) owned += data.CheckUnlockNextbot(bot.Id) ? 1 : 0;
  return owned;
}

std::string LobbySpending::SummaryText() const {
  const hh::PlayerDataManager* data = data_.Get();
  // The owned count is 0 when no player data is being watched or it is already gone; the tally is
  // printed regardless.
  return "gold earned " + std::to_string(tally_.earned) + ", spent " + std::to_string(tally_.spent) + ", items bought " +
         std::to_string(tally_.bought) + ", owned " + std::to_string(data ? ItemsOwned(*data) : 0);
}

void InstallLobbySpending(engine::Engine& engine) {
  engine::GameObject& holder = engine.CreateGameObject("LobbySpending");
  engine.DontDestroyOnLoad(holder);
  holder.AddComponent<LobbySpending>();
}

void PrintSpending(std::FILE* out) {
  if (const LobbySpending* spending = LobbySpending::Instance()) std::fprintf(out, ", %s", spending->SummaryText().c_str());
}

}  // namespace autopilot
