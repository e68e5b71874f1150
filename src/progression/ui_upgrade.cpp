/*
 * Runs the upgrade panel: it chooses which items show, prices them and applies upgrades paid for
 * by gold or by video. Both paths end in InitAll, because one purchase can change what the other
 * items can afford. The items hold no stats of their own and read the panel's shared Stats and
 * Profile.
 */
#include "progression/ui_upgrade.h"

#include "core/helper.h"
#include "engine/core/random.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "progression/purchase.h"
#include "progression/rewarded_video.h"

namespace hh {

namespace {
constexpr int FIRST_LEVEL_WITH_TWO = 3;
constexpr int FIRST_LEVEL_WITH_ALL = 7;
constexpr int ITEMS_TAKING_TURNS = 4;  // Armor shows only with all five

std::string UpgradeLabel(Stats::Type type) { return Helper::FormatPlacement(Helper::video_reward_upgrade, StatsTypeName(type)); }
}  // namespace

void UIUpgradeItem::Init() {
  const int counter = panel_.stats().GetStat(type_);
  levelText_ = "LV" + std::to_string(counter + 1);
  // With 50 and 50, two upgrades bought give the label LV3 and a price of 50 + 2 * 50 = 150.
  price_ = panel_.coinInitial() + counter * panel_.coinIncrease();
  showsGold_ = CanBuy();
}

bool UIUpgradeItem::CanBuy() const { return panel_.profile().GetGold() >= price_; }

// The level and its price go to the store together; the stats the match reads change only once
// both stand.
void UIUpgradeItem::UpgradeByGold() {
  if (!CanBuy()) return;
  // The raise is made on a copy, so a purchase that fails leaves the live stats as they were.
  Stats raised = panel_.stats();
  raised.SetCounter(type_, raised.GetStat(type_) + 1);
  PlayerDataManager& store = panel_.data();
  if (!BuyWithGold(panel_.profile(), price_, UpgradeLabel(type_), [&] { store.SetStats(raised); })) return;
  panel_.stats() = raised;
  ++effectPlays;
  panel_.InitAll();
}

void UIUpgradeItem::WatchVideo() {
  engine::Handle<UIUpgradeItem> self(this);
  const RewardAdStatus status = ShowAdsReward(
      [self](int amount) {
        // The reward may come after the panel has changed: an item that is gone or no longer shown
        // gets no upgrade, nor does an amount of 0.
        UIUpgradeItem* item = self.Get();
        if (item && amount > 0 && item->shown) item->Upgrade();
      },
      UpgradeLabel(type_), true);
  if (std::optional<std::string> message = RewardStatusMessage(status)) panel_.OnMessage.Invoke(*message);
}

void UIUpgradeItem::Upgrade() {
  // Stats::Upgrade also saves, so this path needs no store call of its own.
  panel_.stats().Upgrade(type_);
  ++effectPlays;
  panel_.InitAll();
}

UIUpgrade::UIUpgrade(PlayerDataManager& data, Profile& profile, Stats& stats, int coinInitial, int coinIncrease)
    : data_(data), profile_(profile), stats_(stats), coinInitial_(coinInitial), coinIncrease_(coinIncrease),
      excludeTypes_{0, 1, 2, 3} {
  for (int i = 0; i < STATS_TYPE_COUNT; ++i) {
    // Items sit at the index of their enum value, which Item and the draws rely on.
    items_[static_cast<size_t>(i)] = std::make_unique<UIUpgradeItem>(*this, static_cast<Stats::Type>(i));
  }
}

UIUpgrade::~UIUpgrade() = default;

void UIUpgrade::OnEnable(int displayLevel) {
  // Hiding all first clears the last showing's draw. Levels below 3 then show none, and 3 to 6
  // show two.
  for (auto& item : items_) item->shown = false;
  if (displayLevel >= FIRST_LEVEL_WITH_ALL) {
    for (auto& item : items_) item->shown = true;
  } else if (displayLevel >= FIRST_LEVEL_WITH_TWO) {
    ShowDrawnItem();
    ShowDrawnItem();
  }
  InitAll();
}

// The first four items take turns: each draw takes one still to come, and when all have had
// their turn they all come round again.
void UIUpgrade::ShowDrawnItem() {
  // Refilled only when empty: the pool goes 4, 2, 0 over two showings, so the two draws of one
  // showing always differ.
  if (excludeTypes_.empty()) {
    for (int i = 0; i < ITEMS_TAKING_TURNS; ++i) excludeTypes_.push_back(i);
  }
  const int at = engine::Random::Range(0, static_cast<int>(excludeTypes_.size()));
  items_[static_cast<size_t>(excludeTypes_[static_cast<size_t>(at)])]->shown = true;
  excludeTypes_.erase(excludeTypes_.begin() + at);
}

void UIUpgrade::InitAll() {
  for (auto& item : items_) item->Init();
}

}  // namespace hh
