#pragma once
// The upgrade panel: levels of the player's five attributes, each bought for gold (50 more
// for every level already bought, from 50) or for one rewarded video. Early in the game it shows
// none, then two at a time taking turns, and all five from display level 7. An upgrade raises
// the stats the match reads, so it takes effect in the next match.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/stats.h"

namespace hh {

class PlayerDataManager;
class Profile;
class UIUpgrade;

inline constexpr int STATS_TYPE_COUNT = 5;

class UIUpgradeItem : public engine::Object {
 public:
  UIUpgradeItem(UIUpgrade& panel, Stats::Type type) : panel_(panel), type_(type) {}

  // Level "LV{0}" and the price of the next level; the gold button when the player has the
  // gold, the video button otherwise.
  void Init();
  bool CanBuy() const;
  void UpgradeByGold();
  void WatchVideo();
  void Upgrade();

  Stats::Type type() const { return type_; }
  int price() const { return price_; }
  const std::string& levelText() const { return levelText_; }
  bool ShowsGold() const { return showsGold_; }
  bool ShowsVideo() const { return !showsGold_; }
  bool shown = false;
  int effectPlays = 0;  // the item's effect plays once per upgrade

 private:
  UIUpgrade& panel_;
  Stats::Type type_;
  int price_ = 0;
  std::string levelText_;
  bool showsGold_ = false;
};

class UIUpgrade {
 public:
  // `stats` are the ones the match reads (the game manager's); `coinInitial` and `coinIncrease`
  // price the levels.
  UIUpgrade(PlayerDataManager& data, Profile& profile, Stats& stats, int coinInitial, int coinIncrease);
  ~UIUpgrade();

  // Each time the panel is shown: which items show for the player's display level.
  void OnEnable(int displayLevel);
  void InitAll();

  UIUpgradeItem& Item(Stats::Type type) { return *items_[static_cast<size_t>(type)]; }
  const std::vector<int>& excludeTypes() const { return excludeTypes_; }

  PlayerDataManager& data() const { return data_; }
  Profile& profile() const { return profile_; }
  Stats& stats() const { return stats_; }
  int coinInitial() const { return coinInitial_; }
  int coinIncrease() const { return coinIncrease_; }

  engine::Event<const std::string&> OnMessage;  // "No Internet!", "No Video!"

 private:
  void ShowDrawnItem();

  PlayerDataManager& data_;
  Profile& profile_;
  Stats& stats_;
  int coinInitial_;
  int coinIncrease_;
  std::array<std::unique_ptr<UIUpgradeItem>, STATS_TYPE_COUNT> items_;
  std::vector<int> excludeTypes_;  // the first four items still to take their turn
};

}  // namespace hh
