/*
 * Lays out the shop's preview, tabs, item cards and pager once, then redraws them from the shop's
 * state every frame. The cards are a fixed set of widgets that are reused: the page number and the
 * card's index together pick the item, both for drawing and for a press. Presses on tabs, pictures
 * and action buttons go to the shop or the item, while the page number and the notice's timer are
 * kept in the view. A refresh settles the page and the notice first, because the cards drawn after
 * them depend on both.
 */
#include "ui/shop/shop_character_view.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/lobby/store_frames.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/item_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using store_view::SetShown;
using store_view::SetText;
using widgets::ButtonStyle;

constexpr float PREVIEW_WIDTH = 380;
constexpr float GRID_LEFT = 410;
// As wide as a card, with the same gap as between cards, so each of the four tabs stands above one
// column. Change the two sizes together.
constexpr Vector2 TAB_SIZE{272, 90};
constexpr float TAB_GAP = 24;
constexpr Vector2 CARD_SIZE{272, 272};
constexpr Vector2 CARD_GAP{24, 16};
// The tabs take the top 90, so the grid starts 20 below them.
constexpr float GRID_TOP = -110;
constexpr float ACTION_HEIGHT = 56;
constexpr float ACTION_GAP = 6;
constexpr float CARD_INSET = 8;
// Four cards and three gaps: 4 * 272 + 3 * 24 = 1160, so the grid runs from 410 to 1570.
constexpr float GRID_WIDTH = ShopCharacterView::COLUMNS * CARD_SIZE.x + (ShopCharacterView::COLUMNS - 1) * CARD_GAP.x;

struct TabLook {
  const char* caption;
  std::string_view icon;
};
// Indexed by tab number, the same number that is handed to the shop on a press, so the order here
// has to follow the shop's tabs.
constexpr TabLook TAB_LOOKS[SHOP_TAB_COUNT] = {
    {"HATS", pictures::CROWN}, {"SKINS", pictures::SHIRT}, {"PETS", pictures::HEART}, {"SKILLS", pictures::STAR}};

// An empty caption marks a button whose text depends on the item; CaptionOf supplies it at each
// refresh.
struct ActionLook {
  std::string_view icon;
  const char* caption;
  ButtonStyle style;
};
// In the order of TypeButtonBehavior.
constexpr ActionLook ACTION_LOOKS[BUTTON_BEHAVIOR_COUNT] = {
    {pictures::WHEEL, "SPIN", ButtonStyle::Secondary}, {pictures::COIN, "", ButtonStyle::Primary},
    {pictures::VIDEO, "", ButtonStyle::Video},         {pictures::CROSS_MARK, "REMOVE", ButtonStyle::Muted},
    {pictures::STAR, "USE", ButtonStyle::Secondary}};

// An id outside the table gives an empty name, which leaves the label under the preview blank.
std::string SkinName(int id) {
  const std::vector<SkinLook>& looks = EconomyTables::Shared().skins.skinTextures;
  return id >= 0 && id < static_cast<int>(looks.size()) ? looks[static_cast<size_t>(id)].name : "";
}

// What the player has of the item, in a word or two.
std::string StateOf(const ItemSkinShop& item) {
  // The first match wins, so the order matters: an item that can be taken off reads WEARING even
  // if it shows other buttons too.
  if (item.IsShown(TypeButtonBehavior::REMOVE)) return "WEARING";
  if (item.IsShown(TypeButtonBehavior::USE)) return "OWNED";
  if (item.IsShown(TypeButtonBehavior::UNLOCK_BY_VIDEO)) return item.progressText();
  if (item.IsShown(TypeButtonBehavior::SPIN)) return "WHEEL PRIZE";
  return "";
}

// Only the price and the video count vary by item; the other buttons keep their fixed caption from
// the table.
std::string CaptionOf(const ItemSkinShop& item, TypeButtonBehavior button) {
  switch (button) {
    case TypeButtonBehavior::UNLOCK_BY_COIN: return item.priceText();
    case TypeButtonBehavior::UNLOCK_BY_VIDEO: {
      const std::string& progress = item.progressText();  // "Get 1/3"
      // Cuts at the first space to save room on the button: in "Get 1/3" it is at 3, so the text
      // from 4 on, "1/3", is kept. Text without a space is used whole.
      const size_t space = progress.find(' ');
      return space == std::string::npos ? progress : progress.substr(space + 1);
    }
    default: return ACTION_LOOKS[static_cast<size_t>(button)].caption;
  }
}

}  // namespace

// Makes every widget up front, for the fullest page and the highest page count; refreshing then
// only shows, hides and fills them.
ShopCharacterView& ShopCharacterView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  ShopCharacterView& view = root.AddComponent<ShopCharacterView>();
  engine::Handle<ShopCharacterView> self(&view);

  engine::ui::Image& well = widgets::Panel(root, "Preview", {0, 0.5f}, {0, 0}, {PREVIEW_WIDTH, 750}, theme::PANEL_LIGHT);
  well.raycastTarget = false;
  view.look = &widgets::Picture(well.gameObject(), "Look", "", {0.5f, 1}, {0, -10}, {360, 360});
  view.lookName = &widgets::Label(well.gameObject(), "Name", "", {0.5f, 1}, {0, -380}, {360, 60}, theme::HEADING_SIZE, theme::TEXT);
  widgets::Picture(well.gameObject(), "Coin", std::string(pictures::COIN), {0.5f, 0}, {-110, 40}, {70, 70});
  view.gold = &widgets::Label(well.gameObject(), "Gold", "", {0.5f, 0}, {40, 40}, {220, 70}, theme::HEADING_SIZE, theme::GOLD,
                              engine::ui::TextAnchor::MiddleLeft);

  for (int i = 0; i < SHOP_TAB_COUNT; ++i) {
    const TabLook& look = TAB_LOOKS[i];
    // The caption doubles as the tab object's name. The callback goes through the handle, so a
    // press after the view is gone does nothing.
    view.tabs[static_cast<size_t>(i)] = &store_view::TagButton(
        root, look.caption, look.icon, look.caption, {0, 1}, {GRID_LEFT + static_cast<float>(i) * (TAB_SIZE.x + TAB_GAP), 0},
        TAB_SIZE, ButtonStyle::Secondary, [self, i] {
          if (ShopCharacterView* v = self.Get()) v->OnClickTab(i);
        });
  }
  // Room for two rows, 2 * 272 + 16 = 560, which matches eight cards in four columns. Another
  // PAGE_ITEMS or COLUMNS may need another height.
  engine::GameObject& grid = widgets::Element(root, "Grid", {0, 1}, {GRID_LEFT, GRID_TOP},
                                              {GRID_WIDTH, 2 * CARD_SIZE.y + CARD_GAP.y});
  for (int i = 0; i < PAGE_ITEMS; ++i) view.MakeCard(grid, i);

  // Makes the callback for one arrow. The step is copied into it, since the parameter is gone once
  // this returns.
  auto page = [self](int step) {
    return [self, step] {
      if (ShopCharacterView* v = self.Get()) v->OnClickPage(step);
    };
  };
  view.previousPage = &widgets::IconButton(root, "PreviousPage", std::string(pictures::ARROW_LEFT), "", {0, 0}, {GRID_LEFT, 0},
                                           {110, 70}, ButtonStyle::Muted, page(-1));
  view.nextPage = &widgets::IconButton(root, "NextPage", std::string(pictures::ARROW_RIGHT), "", {1, 0}, {0, 0}, {110, 70},
                                       ButtonStyle::Muted, page(1));
  // Each dot has 40 of width, so six take 240. Starting at 410 + 580 - 120 = 870 puts the row's
  // middle at 990, under the middle of the grid.
  engine::GameObject& dots = widgets::Element(root, "Dots", {0, 0}, {GRID_LEFT + GRID_WIDTH / 2 - MAX_PAGES * 20, 25}, {MAX_PAGES * 40, 30});
  for (int i = 0; i < MAX_PAGES; ++i) {
    view.dots[static_cast<size_t>(i)] =
        &widgets::Picture(dots, "Dot" + std::to_string(i), "Circle", {0, 0.5f}, {static_cast<float>(i) * 40 + 5, 0}, {26, 26});
  }
  return view;
}

// Builds one reusable card and stores its handles at the same index. Card 5 is in column 1 of row
// 1, at (296, -288) from the grid's top left.
void ShopCharacterView::MakeCard(engine::GameObject& grid, int index) {
  const int column = index % COLUMNS, row = index / COLUMNS;
  const Vector2 at(static_cast<float>(column) * (CARD_SIZE.x + CARD_GAP.x), -static_cast<float>(row) * (CARD_SIZE.y + CARD_GAP.y));
  engine::ui::Image& panel = widgets::Panel(grid, "Card" + std::to_string(index), {0, 1}, at, CARD_SIZE, theme::PANEL_LIGHT);
  panel.raycastTarget = false;
  engine::GameObject& c = panel.gameObject();
  Card& card = cards[static_cast<size_t>(index)];
  card.root = &c;
  engine::Handle<ShopCharacterView> self(this);
  // The callback knows the card's index and not an item, because the item behind a card changes
  // with the tab and the page.
  card.view = &store_view::PictureButton(c, "View", "", {0.5f, 1}, {0, -CARD_INSET}, {130, 130}, [self, index] {
    if (ShopCharacterView* v = self.Get()) v->OnClickView(index);
  });
  card.state = &widgets::Label(c, "State", "", {0.5f, 1}, {0, -148}, {CARD_SIZE.x - 2 * CARD_INSET, 40}, theme::SMALL_SIZE,
                               theme::TEXT_DIM);
  // A button is made for every behaviour, all in one place and at full width. RefreshCard hides
  // those that do not apply and spreads out the rest.
  for (int b = 0; b < BUTTON_BEHAVIOR_COUNT; ++b) {
    const ActionLook& look = ACTION_LOOKS[b];
    const auto behaviour = static_cast<TypeButtonBehavior>(b);
    card.actions[static_cast<size_t>(b)] =
        &store_view::TagButton(c, "Action" + std::to_string(b), look.icon, look.caption, {0, 0}, {CARD_INSET, CARD_INSET},
                               {CARD_SIZE.x - 2 * CARD_INSET, ACTION_HEIGHT}, look.style, [self, index, behaviour] {
                                 if (ShopCharacterView* v = self.Get()) v->OnClickAction(index, behaviour);
                               });
  }
  // Added after the picture and the buttons so that it lies over them, and it does not catch the
  // pointer.
  engine::ui::Image& notice = widgets::Panel(c, "NotEnoughGold", {0.5f, 0.5f}, {0, 10}, {CARD_SIZE.x - 10, 110}, theme::DANGER);
  notice.raycastTarget = false;
  widgets::FillLabel(notice.gameObject(), "Text", "NOT ENOUGH\nGOLD", theme::SMALL_SIZE, theme::TEXT);
  card.notice = &notice.gameObject();
  notice.gameObject().SetActive(false);
}

void ShopCharacterView::OnDestroy() { link_.Release(); }

// Rounds up: 17 items give (17 + 7) / 8 = 3 pages. An empty tab still counts as one page, which
// keeps the upper bound of the clamps on page_ from falling below zero, and the count stops at the
// number of dots.
int ShopCharacterView::PageCount() {
  Economy* economy = link_.Get();
  if (!economy) return 1;
  ShopCharacter& shop = economy->shopCharacter;
  const size_t items = shop.Tab(static_cast<TypeTabShopCharacter>(shop.currentTab())).items().size();
  return std::clamp(static_cast<int>((items + PAGE_ITEMS - 1) / PAGE_ITEMS), 1, MAX_PAGES);
}

// The one place where a card turns into an item: card 3 of page 2 is item 2 * 8 + 3 = 19. Cards
// past the end of the list give null. The shop's list keeps the item, so use the pointer at once
// and do not store it.
ItemSkinShop* ShopCharacterView::ItemAt(int card) {
  Economy* economy = link_.Get();
  if (!economy || card < 0 || card >= PAGE_ITEMS) return nullptr;
  ShopCharacter& shop = economy->shopCharacter;
  const auto& items = shop.Tab(static_cast<TypeTabShopCharacter>(shop.currentTab())).items();
  const size_t index = static_cast<size_t>(page_ * PAGE_ITEMS + card);
  return index < items.size() ? items[index].get() : nullptr;
}

// The page is not reset here; the shop asks for that through the tab's scrollReset flag, which
// Refresh reads.
void ShopCharacterView::OnClickTab(int tab) {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->shopCharacter.ActiveContentTab(tab);
}

void ShopCharacterView::OnClickPage(int step) {
  screen::ButtonSound();
  // Held to the pages there are, so a step past either end stays where it is.
  page_ = std::clamp(page_ + step, 0, PageCount() - 1);
}

void ShopCharacterView::OnClickView(int card) {
  screen::ButtonSound();
  if (ItemSkinShop* item = ItemAt(card)) item->OnClickBtnView();
}

void ShopCharacterView::OnClickAction(int card, TypeButtonBehavior button) {
  screen::ButtonSound();
  ItemSkinShop* item = ItemAt(card);
  if (!item) return;
  // Clears the old notice before the action runs. The action may raise a notice of its own, and
  // clearing afterwards would wipe that one out.
  if (Economy* economy = link_.Get()) economy->shopCharacter.DisableNotiNotEnoughtGold();
  item->OnClickBtnBehaviour(static_cast<int>(button));
}

void ShopCharacterView::Update() {
  Economy* economy = link_.Get();
  if (!economy) return;
  Refresh(economy->shopCharacter);
}

// The order counts: page first, then the notice, then the cards, so that a page change or an
// expired notice already shows in the cards of this frame.
void ShopCharacterView::Refresh(ShopCharacter& shop) {
  TabEquipmentCharacter& tab = shop.Tab(static_cast<TypeTabShopCharacter>(shop.currentTab()));
  // Reads the flag and clears it in one go. Left set, it would throw the player back to the first
  // page every frame.
  if (std::exchange(tab.scrollReset, false)) page_ = 0;
  // The list may have become shorter since the last frame, so the page is brought back into range
  // before ItemAt uses it.
  page_ = std::clamp(page_, 0, PageCount() - 1);
  // The notice goes after a while; a new one (another item asking) starts its own while.
  const ItemSkinShop* notice = shop.notEnoughGoldItem();
  // No notice is the default id. When one goes, the stored id is cleared as well, so the same item
  // asking again later is timed afresh.
  const engine::ObjectId noticeId = notice ? notice->GetInstanceId() : engine::ObjectId{};
  // Unscaled time runs on when game time is slowed or stopped, so the notice still goes away then.
  const float now = engine::Time::unscaledTime();
  if (!(noticeId == noticeItem_)) noticeItem_ = noticeId, noticeSince_ = now;
  // A notice first seen at 10.0 is dismissed on the first frame at or after 12.0.
  if (notice && now - noticeSince_ >= NOTICE_SECONDS) shop.DisableNotiNotEnoughtGold();
  for (int i = 0; i < SHOP_TAB_COUNT; ++i) {
    if (engine::ui::Button* button = tabs[static_cast<size_t>(i)].Get()) {
      if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) {
        // The tab in use is marked by colour alone, and all are coloured each frame so the
        // previous one loses its mark.
        image->color = widgets::StyleColor(i == shop.currentTab() ? ButtonStyle::Primary : ButtonStyle::Secondary);
      }
    }
  }
  for (int i = 0; i < PAGE_ITEMS; ++i) RefreshCard(cards[static_cast<size_t>(i)], ItemAt(i), shop);
  RefreshLook(shop);
  RefreshPager();
  SetText(gold, std::to_string(shop.profile().GetGold()));
  waiting_.Follow(shop.IsWaitingForVideo());
}

// Fits a card to the item now behind it. An empty card is only hidden; its old contents stay until
// an item returns and overwrites them.
void ShopCharacterView::RefreshCard(Card& card, const ItemSkinShop* item, const ShopCharacter& shop) {
  SetShown(card.root, item != nullptr);
  if (!item) return;
  if (engine::ui::Button* view = card.view.Get()) {
    if (engine::ui::Image* picture = store_view::PictureOf(*view)) {
      const std::string name = item_pictures::Name(item->kind(), item->data().idSkin);
      if (picture->sprite != name) picture->sprite = name;
    }
  }
  SetText(card.state, StateOf(*item));
  // Gathers the visible buttons in behaviour order, which is also their order from left to right.
  std::vector<engine::ui::Button*> shown;
  for (int b = 0; b < BUTTON_BEHAVIOR_COUNT; ++b) {
    const auto behaviour = static_cast<TypeButtonBehavior>(b);
    engine::ui::Button* button = card.actions[static_cast<size_t>(b)].Get();
    if (!button) continue;
    SetShown(&button->gameObject(), item->IsShown(behaviour));
    if (!item->IsShown(behaviour)) continue;
    shown.push_back(button);
    if (engine::ui::Text* caption = widgets::CaptionOf(*button)) {
      const std::string text = CaptionOf(*item, behaviour);
      if (caption->text != text) caption->text = text;
    }
  }
  // The buttons shown share the card's width, side by side.
  const float count = static_cast<float>(std::max<size_t>(shown.size(), 1));
  // Inside the insets there are 256. One button takes it all; two take (256 - 6) / 2 = 125 each,
  // the second starting at 8 + 131 = 139 and ending at 264, just at the right inset.
  const float width = (CARD_SIZE.x - 2 * CARD_INSET - (count - 1) * ACTION_GAP) / count;
  for (size_t i = 0; i < shown.size(); ++i) {
    engine::ui::RectTransform& rect = engine::ui::RectOf(shown[i]->gameObject());
    rect.anchoredPosition = {CARD_INSET + static_cast<float>(i) * (width + ACTION_GAP), CARD_INSET};
    rect.sizeDelta = {width, ACTION_HEIGHT};
  }
  // Compared by address, and the item is known not to be null here, so with no notice raised no
  // card matches.
  SetShown(card.notice, shop.notEnoughGoldItem() == item);
}

// The skin and the pet come from the preview, but the hat is the one worn in the player's data, so
// previewing does not change the hat shown.
void ShopCharacterView::RefreshLook(const ShopCharacter& shop) {
  const ShopPreview& preview = shop.preview();
  const int hat = shop.data().GetWornItem(TypeEquipment::HAT);
  store_view::SetSprite(look, item_pictures::Look(gameObject().engine(), preview.skin, hat, preview.pet));
  SetText(lookName, SkinName(preview.skin));
}

// With a single page the arrows and dots all go. Otherwise the arrow that would lead past the
// first or last page stays in view but cannot be pressed.
void ShopCharacterView::RefreshPager() {
  const int pages = PageCount();
  SetShown(previousPage, pages > 1);
  SetShown(nextPage, pages > 1);
  if (engine::ui::Button* b = previousPage.Get()) b->SetInteractable(page_ > 0);
  if (engine::ui::Button* b = nextPage.Get()) b->SetInteractable(page_ < pages - 1);
  for (int i = 0; i < MAX_PAGES; ++i) {
    engine::ui::Image* dot = dots[static_cast<size_t>(i)].Get();
    if (!dot) continue;
    // Dots beyond the page count are hidden, not moved, so the row fills from the left: with 3
    // pages, dots 0 to 2 show.
    SetShown(&dot->gameObject(), pages > 1 && i < pages);
    dot->color = i == page_ ? theme::PRIMARY : theme::MUTED;
  }
}

}  // namespace hh
