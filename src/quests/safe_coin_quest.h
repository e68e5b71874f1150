#pragma once
// Loot the coin boxes: two boxes (three above display level 7) placed on the level's coin-box
// points; taking the last one wins the match and pays 100 gold. Any letter-type pickup the
// player takes counts as a box looted.
//
// Content fields: coinSafePfbs (the box's template), targetTut (the marker's template).

#include <string>
#include <vector>

#include "quests/collection_quest.h"

namespace hh {

class SafeCoinQuest : public CollectionQuest {
 public:
  static constexpr int MANY_BOXES_ABOVE = 7;

  const engine::Template* coinSafePfbs = nullptr;

  void Init() override;
  bool CanRun(std::string& why) const override;
  const char* KindName() const override { return "CoinBox"; }

  // How many boxes a match on `displayLevel` places.
  static int BoxCount(int displayLevel) { return displayLevel > MANY_BOXES_ABOVE ? 3 : 2; }
  // "<size=48>Loot all coin boxes </size> 1/3", or the accomplished line once all are looted.
  static std::string MissionText(int looted, int total);

 protected:
  void OnCollect(Collectible& item) override;

 private:
  void ShowLooted();
};

}  // namespace hh
