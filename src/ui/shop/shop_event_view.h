#pragma once
// The event shop's view in its store frame: the nextbot and event-skin tabs, a row of item cards
// three in view with a scroll bar and two arrows (an arrow moves the row one card on in 0.4 s),
// and, when the remote setting enables it, the custom nextbot's button. A card shows the item's
// picture and name and its buttons: the gold price (usable only with the gold for it), the
// videos watched of those needed, use or remove. The keys and the pad scroll the row to the card
// that has the focus.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "progression/economy.h"
#include "progression/shop_event.h"
#include "ui/shop/view_parts.h"

namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Scrollbar;
class Text;
}  // namespace engine::ui

namespace hh {

class StoreFrame;

class ShopEventView : public engine::Component {
 public:
  static constexpr float ARROW_SECONDS = 0.4f;

  struct Card {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::ui::Image> picture;
    engine::Handle<engine::ui::Text> name;
    engine::Handle<engine::ui::Button> coin;
    engine::Handle<engine::ui::Button> video;
    engine::Handle<engine::ui::Button> use;
    engine::Handle<engine::ui::Button> remove;
  };

  static ShopEventView& Build(StoreFrame& frame);

  void Update() override;
  void OnDestroy() override;

  std::array<engine::Handle<engine::ui::Button>, UiShopEvent::TAB_COUNT> tabs;
  engine::Handle<engine::ui::Button> customChaser;
  engine::Handle<engine::ui::Button> arrowLeft;
  engine::Handle<engine::ui::Button> arrowRight;
  engine::Handle<engine::ui::ScrollRect> scroll;
  engine::Handle<engine::ui::Scrollbar> scrollbar;
  engine::Handle<engine::GameObject> row;
  engine::Handle<engine::ui::Text> gold;
  std::vector<Card> cards;

  void OnClickTab(int tab);
  void OnClickArrow(bool right);
  void OnClickCustomChaser();

 private:
  void MakeCard(int index);
  void Refresh(UiShopEvent& shop);
  void RefreshCard(Card& card, const ShopEventItem& item, bool nextbot, const EconomyTables& tables);
  void FollowScroll(ShopEventTab& tab);
  void ScrollToFocus(ShopEventTab& tab);
  void SetScroll(ShopEventTab& tab, float value);

  store_view::EconomyLink link_{[](Economy& economy, store_view::EconomyLink& link) {
    link.RelayMessages(economy.shopEvent.OnMessage);
  }};
  int shownTab_ = -1;
  size_t shownCount_ = 0;
  // The arrows' glide of the scroll value.
  bool gliding_ = false;
  float glideFrom_ = 0, glideTo_ = 0, glideTime_ = 0;
};

}  // namespace hh
