#pragma once
// The views of the rewards in their store frames:
// - the reward popup: the item won or offered (or coins and the gold paid instead of an item
//   already owned), with CLAIM and x2 for a prize already won, GET IT and NO THANKS for the win
//   chain's item on offer for a video;
// - the key chests: the prize on offer, the keys held, a grid of chests that open to their gold
//   or the prize, and the video for more keys, DONE and NO THANKS;
// - the next reward: the win chain's item and the bar of the wins counted towards it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "progression/economy.h"
#include "ui/shop/view_parts.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class StoreFrame;

// The name a reward goes by: a skin's own name, else its kind ("HAT", "PET", ...), or the gold.
std::string RewardName(const RewardEndGame& reward, bool asGold);

class RewardPopupView : public engine::Component {
 public:
  static RewardPopupView& Build(StoreFrame& frame);
  void Update() override;
  void OnDestroy() override;

  engine::Handle<engine::ui::Text> heading;
  engine::Handle<engine::ui::Image> picture;
  engine::Handle<engine::ui::Text> name;
  engine::Handle<engine::ui::Button> claim;
  engine::Handle<engine::ui::Button> x2;
  engine::Handle<engine::ui::Button> video;
  engine::Handle<engine::ui::Button> noThanks;

  void OnClickClaim();
  void OnClickX2();
  void OnClickVideo();
  void OnClickNoThanks();

 private:
  store_view::EconomyLink link_{[](Economy& economy, store_view::EconomyLink& link) {
    link.RelayMessages(economy.popupReward.OnMessage);
  }};
};

class ChestKeyView : public engine::Component {
 public:
  static constexpr int COLUMNS = 3;
  static constexpr int MAX_KEYS_SHOWN = 6;

  struct Chest {
    engine::Handle<engine::ui::Button> button;
    engine::Handle<engine::GameObject> strip;  // along the chest's foot, shown when it holds gold
    engine::Handle<engine::ui::Text> gold;
  };

  static ChestKeyView& Build(StoreFrame& frame);
  void Update() override;
  void OnDestroy() override;

  engine::Handle<engine::ui::Image> prize;
  engine::Handle<engine::ui::Text> prizeName;
  std::vector<engine::Handle<engine::ui::Image>> keys;
  std::vector<Chest> chests;
  engine::Handle<engine::ui::Button> close;
  engine::Handle<engine::ui::Button> video;
  engine::Handle<engine::ui::Button> done;

  void OnClickChest(int index);
  void OnClickClose();
  void OnClickVideo();
  void OnClickDone();

 private:
  void RefreshChest(Chest& chest, const PopupChestKey::Chest* state, const PopupChestKey& logic);

  store_view::EconomyLink link_{[](Economy& economy, store_view::EconomyLink& link) {
    link.RelayMessages(economy.chestKey.OnMessage);
  }};
};

class ShowRewardsView : public engine::Component {
 public:
  static ShowRewardsView& Build(StoreFrame& frame);
  void Update() override;
  void OnDestroy() override;

  engine::Handle<engine::ui::Image> picture;
  engine::Handle<engine::ui::Text> name;
  engine::Handle<engine::ui::Image> fill;
  engine::Handle<engine::ui::Text> percent;

 private:
  store_view::EconomyLink link_;
};

}  // namespace hh
