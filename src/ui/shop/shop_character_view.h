#pragma once
// The character shop's view in its store frame: the player's look on the left (the previewed
// skin and pet with the hat worn), the four tabs above a page of eight item cards, and the page
// arrows and dots below. A card shows the item's picture (press it to preview the item), what
// the player has of it, and the item's action buttons: spin, the gold price, the video count,
// use or remove. The not-enough-gold notice covers the card that asked, for two seconds.
//
// Everything shown is the shop's state (ShopCharacter), read every frame; every button calls
// the shop.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "progression/economy.h"
#include "progression/shop_character.h"
#include "ui/lobby/store_frames.h"
#include "ui/shop/view_parts.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class ShopCharacterView : public engine::Component {
 public:
  static constexpr int COLUMNS = 4;
  static constexpr int PAGE_ITEMS = 8;
  static constexpr int MAX_PAGES = 6;
  static constexpr float NOTICE_SECONDS = 2;

  struct Card {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::ui::Button> view;
    engine::Handle<engine::ui::Text> state;
    std::array<engine::Handle<engine::ui::Button>, BUTTON_BEHAVIOR_COUNT> actions;
    engine::Handle<engine::GameObject> notice;
  };

  // Fills the frame's content area with the view.
  static ShopCharacterView& Build(StoreFrame& frame);

  void Update() override;
  void OnDestroy() override;

  std::array<Card, PAGE_ITEMS> cards;
  std::array<engine::Handle<engine::ui::Button>, SHOP_TAB_COUNT> tabs;
  engine::Handle<engine::ui::Button> previousPage;
  engine::Handle<engine::ui::Button> nextPage;
  std::array<engine::Handle<engine::ui::Image>, MAX_PAGES> dots;
  engine::Handle<engine::ui::Image> look;
  engine::Handle<engine::ui::Text> lookName;
  engine::Handle<engine::ui::Text> gold;

  int page() const { return page_; }
  int PageCount();
  // The item on card `card` of the page in view; null for an empty card or with no shop.
  ItemSkinShop* ItemAt(int card);

  void OnClickTab(int tab);
  void OnClickPage(int step);
  void OnClickView(int card);
  void OnClickAction(int card, TypeButtonBehavior button);

 private:
  void MakeCard(engine::GameObject& grid, int index);
  void Refresh(ShopCharacter& shop);
  void RefreshCard(Card& card, const ItemSkinShop* item, const ShopCharacter& shop);
  void RefreshLook(const ShopCharacter& shop);
  void RefreshPager();

  // A wheel prize's SPIN closes the shop (the frame follows) and opens the wheel in its place.
  store_view::EconomyLink link_{[](Economy& economy, store_view::EconomyLink& link) {
    link.RelayMessages(economy.shopCharacter.OnMessage);
    link.Listen(economy.shopCharacter.OnOpenLuckyWheel, [] { StoreFrames::Open(StoreScreen::LuckyWheel); });
  }};
  store_view::WaitingFollower waiting_;
  int page_ = 0;
  float noticeSince_ = -1;
  engine::ObjectId noticeItem_;  // the item whose notice shows
};

}  // namespace hh
