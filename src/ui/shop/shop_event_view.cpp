/*
 * Builds the event shop's widgets once, then redraws them from the economy's shop state on each
 * Update. Build lays out the frame without any item data; Refresh makes cards when the current tab
 * has more items than there are cards, and reuses them for both tabs. Click handlers change the
 * shop or the glide's fields, and the next Update puts the result on screen. The scroll position
 * lives in each tab's scrollValue and is mirrored by the ScrollRect, with SetScroll writing both.
 * Refresh must settle the row's width and position before FollowScroll reads the position back.
 */
#include "ui/shop/shop_event_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "progression/profile.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/focus_navigator.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/lobby/store_frames.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/item_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using store_view::SetShown;
using store_view::SetSprite;
using store_view::SetText;
using widgets::ButtonStyle;

constexpr int IN_VIEW = ShopEventTab::ITEMS_IN_VIEW;
constexpr Vector2 CARD_SIZE{430, 500};
constexpr float CARD_GAP = 25;
// Gaps lie only between cards, so there is one fewer than cards: three in view give 3 * 430 + 2 *
// 25 = 1340.
constexpr float VIEW_WIDTH = IN_VIEW * CARD_SIZE.x + (IN_VIEW - 1) * CARD_GAP;
constexpr Vector2 BUTTON_SIZE{380, 80};
constexpr Vector2 TAB_SIZE{420, 90};
// Indexed by tab number, as are the icons below; Refresh relies on 0 being the nextbots. Each
// caption also serves as its tab's object name.
const char* const TAB_CAPTIONS[UiShopEvent::TAB_COUNT] = {"NEXTBOTS", "EVENT SKINS"};
const std::string_view TAB_ICONS[UiShopEvent::TAB_COUNT] = {pictures::SKULL, pictures::SHIRT};
constexpr const char* CUSTOM_CHASER_MESSAGE = "Your own nextbot picture: uploading is not open yet.";

// The id is a lookup key for a nextbot but a plain index into skinTextures for a skin, hence the
// range check. An id that finds nothing gives an empty name.
std::string ItemName(bool nextbot, int id, const EconomyTables& tables) {
  if (nextbot) {
    const NextBotImage* image = tables.nextBotData.Image(id);
    return image ? image->name : "";
  }
  const std::vector<SkinLook>& looks = tables.skins.skinTextures;
  return id >= 0 && id < static_cast<int>(looks.size()) ? looks[static_cast<size_t>(id)].name : "";
}

// Climbs the parents starting from the object itself, so the card's root and a button at any depth
// inside it both count as under the card.
bool IsUnder(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &root) return true;
  }
  return false;
}

}  // namespace

// The content pointer is used unchecked, so the caller must have tested it, as BuildStoreView
// does. The button callbacks hold a handle, not the reference, and do nothing once the view has
// gone.
ShopEventView& ShopEventView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  ShopEventView& view = root.AddComponent<ShopEventView>();
  engine::Handle<ShopEventView> self(&view);
  for (int i = 0; i < UiShopEvent::TAB_COUNT; ++i) {
    view.tabs[static_cast<size_t>(i)] =
        &store_view::TagButton(root, TAB_CAPTIONS[i], TAB_ICONS[i], TAB_CAPTIONS[i], {0, 1},
                               {static_cast<float>(i) * (TAB_SIZE.x + 24), 0}, TAB_SIZE, ButtonStyle::Secondary, [self, i] {
                                 if (ShopEventView* v = self.Get()) v->OnClickTab(i);
                               });
  }
  // Takes the slot after the two tabs, x = 2 * 444 = 888. The 2 is written out, so another tab
  // would need this moved. Refresh decides whether the button is seen.
  view.customChaser = &store_view::TagButton(root, "CustomChaser", pictures::STAR, "CUSTOM", {0, 1}, {2 * (TAB_SIZE.x + 24), 0},
                                             {260, 90}, ButtonStyle::Muted,
                                             store_view::Call(self, &ShopEventView::OnClickCustomChaser));
  widgets::Picture(root, "Coin", std::string(pictures::COIN), {1, 1}, {-200, -12}, {66, 66});
  view.gold = &widgets::Label(root, "Gold", "", {1, 1}, {0, -10}, {190, 70}, theme::HEADING_SIZE, theme::GOLD,
                              engine::ui::TextAnchor::MiddleLeft);

  engine::GameObject& viewport = widgets::Element(root, "View", {0.5f, 0}, {0, 90}, {VIEW_WIDTH, CARD_SIZE.y});
  viewport.AddComponent<engine::ui::RectMask>();
  viewport.AddComponent<engine::ui::Image>().color = engine::ui::Color::Clear();  // catches the drag between cards
  // Starts as wide as the viewport, which leaves nothing to scroll; Refresh widens it once the
  // number of items is known.
  engine::GameObject& content = widgets::Element(viewport, "Row", {0, 0.5f}, {0, 0}, {VIEW_WIDTH, CARD_SIZE.y});
  view.row = &content;
  auto& scroll = viewport.AddComponent<engine::ui::ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.content = &engine::ui::RectOf(content);
  view.scroll = &scroll;

  engine::ui::Image& track = widgets::Panel(root, "Scrollbar", {0.5f, 0}, {0, 30}, {VIEW_WIDTH, 34}, theme::STRIP);
  auto& bar = track.gameObject().AddComponent<engine::ui::Scrollbar>();
  bar.direction = engine::ui::ScrollbarDirection::LeftToRight;
  engine::ui::Image& handle = widgets::Panel(track.gameObject(), "Handle", {0, 0.5f}, {0, 0}, {200, 34}, theme::TEXT_DIM);
  engine::ui::RectTransform& handleRect = engine::ui::RectOf(handle.gameObject());
  handleRect.Stretch();  // the bar sets its anchors along the track
  bar.handleRect = &handleRect;
  scroll.horizontalScrollbar = &bar;
  view.scrollbar = &bar;

  // The arrows stand 670 + 65 = 735 either side of the centre. Their height takes the row's
  // middle, 90 + 250, less half the arrow's own 160, giving 260.
  const float arrowX = VIEW_WIDTH / 2 + 65;
  view.arrowLeft = &widgets::IconButton(root, "ArrowLeft", std::string(pictures::ARROW_LEFT), "", {0.5f, 0},
                                        {-arrowX, 90 + CARD_SIZE.y / 2 - 80}, {100, 160}, ButtonStyle::Secondary, [self] {
                                          if (ShopEventView* v = self.Get()) v->OnClickArrow(false);
                                        });
  view.arrowRight = &widgets::IconButton(root, "ArrowRight", std::string(pictures::ARROW_RIGHT), "", {0.5f, 0},
                                         {arrowX, 90 + CARD_SIZE.y / 2 - 80}, {100, 160}, ButtonStyle::Secondary, [self] {
                                           if (ShopEventView* v = self.Get()) v->OnClickArrow(true);
                                         });
  return view;
}

// The index fixes both the card's place (card 2 at 2 * 455 = 910) and the item it acts on, so it
// must equal the size of `cards` at the time of the call.
void ShopEventView::MakeCard(int index) {
  engine::GameObject& content = *row;
  engine::ui::Image& panel = widgets::Panel(content, "Card" + std::to_string(index), {0, 0.5f},
                                            {static_cast<float>(index) * (CARD_SIZE.x + CARD_GAP), 0}, CARD_SIZE,
                                            theme::PANEL_LIGHT);
  // The panel takes no pointer hits, so a drag begun on its bare area reaches the viewport's image
  // behind it; the well below is set the same way.
  panel.raycastTarget = false;
  engine::GameObject& c = panel.gameObject();
  Card card;
  card.root = &c;
  widgets::Panel(c, "Well", {0.5f, 1}, {0, -20}, {260, 260}, theme::PANEL).raycastTarget = false;
  card.picture = &widgets::Picture(c, "Picture", "", {0.5f, 1}, {0, -30}, {240, 240});
  card.name = &widgets::Label(c, "Name", "", {0.5f, 1}, {0, -290}, {CARD_SIZE.x - 20, 60}, theme::BODY_SIZE, theme::TEXT);
  engine::Handle<ShopEventView> self(this);
  // Turns an item's method into a click callback. The item is looked up at the click from the
  // current tab and this card's index, so one card serves both tabs and no pointer to an item is
  // kept.
  auto act = [self, index](void (ShopEventItem::*action)()) {
    return [self, index, action] {
      ShopEventView* v = self.Get();
      Economy* economy = v ? v->link_.Get() : nullptr;
      if (!economy) return;
      screen::ButtonSound();
      UiShopEvent& shop = economy->shopEvent;
      const auto& items = shop.Tab(shop.currentTab()).shopItems();
      // There can be more cards than the current tab has items, so the index is checked before
      // use.
      if (index < static_cast<int>(items.size())) (items[static_cast<size_t>(index)].get()->*action)();
    };
  };
  // All four buttons share this spot; RefreshCard shows or hides each according to the item.
  const Vector2 at{0, 24};
  card.coin = &store_view::TagButton(c, "Coin", pictures::COIN, "", {0.5f, 0}, at, BUTTON_SIZE, ButtonStyle::Primary,
                                     act(&ShopEventItem::OnClickCoin));
  card.video = &store_view::TagButton(c, "Video", pictures::VIDEO, "", {0.5f, 0}, at, BUTTON_SIZE, ButtonStyle::Video,
                                      act(&ShopEventItem::OnClickVideo));
  card.use = &store_view::TagButton(c, "Use", pictures::STAR, "USE", {0.5f, 0}, at, BUTTON_SIZE, ButtonStyle::Secondary,
                                    act(&ShopEventItem::OnClickUse));
  card.remove = &store_view::TagButton(c, "Remove", pictures::CROSS_MARK, "REMOVE", {0.5f, 0}, at, BUTTON_SIZE,
                                       ButtonStyle::Muted, act(&ShopEventItem::OnClickRemove));
  cards.push_back(card);
}

// Unhooks the message relay as soon as the view is destroyed. The link's destructor releases again
// and then finds nothing left to do.
void ShopEventView::OnDestroy() { link_.Release(); }

// Touches no widget: Refresh compares the shop's current tab with shownTab_ and lays the row out
// again when they differ.
void ShopEventView::OnClickTab(int tab) {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->shopEvent.OnClickBtnTab(tab);
}

// Only sets the glide up; FollowScroll moves the row over the next frames.
void ShopEventView::OnClickArrow(bool right) {
  screen::ButtonSound();
  Economy* economy = link_.Get();
  if (!economy) return;
  ShopEventTab& tab = economy->shopEvent.Tab(economy->shopEvent.currentTab());
  const int count = static_cast<int>(tab.shopItems().size());
  gliding_ = true;  // a glide under way gives way to the new one
  // Start and target both come from the value as it is now, so a click in the middle of a glide
  // goes on from there without a jump.
  glideFrom_ = tab.scrollValue;
  glideTo_ = right ? ShopEventTab::RightArrowTarget(tab.scrollValue, count) : ShopEventTab::LeftArrowTarget(tab.scrollValue, count);
  glideTime_ = 0;
}

void ShopEventView::OnClickCustomChaser() {
  screen::ButtonSound();
  Dialog::ShowMessage(CUSTOM_CHASER_MESSAGE);
}

void ShopEventView::Update() {
  // Asking each frame is also what hooks a first or replaced economy. While there is none, the
  // widgets keep what they last showed.
  Economy* economy = link_.Get();
  if (!economy) return;
  Refresh(economy->shopEvent);
}

void ShopEventView::Refresh(UiShopEvent& shop) {
  ShopEventTab& tab = shop.Tab(shop.currentTab());
  const auto& items = tab.shopItems();
  while (cards.size() < items.size()) MakeCard(static_cast<int>(cards.size()));
  // shownTab_ starts at -1, which is no tab's index, so the first pass always lays the row out.
  if (shop.currentTab() != shownTab_ || items.size() != shownCount_) {
    shownTab_ = shop.currentTab();
    shownCount_ = items.size();
    // The glide's ends were worked out for the former tab or item count and would move the new row
    // to the wrong place.
    gliding_ = false;
    // Five items need 5 * 455 - 25 = 2250. Two would need only 885 and are raised to 1340, so the
    // row is never narrower than the view.
    const float width = std::max(VIEW_WIDTH, static_cast<float>(items.size()) * (CARD_SIZE.x + CARD_GAP) - CARD_GAP);
    engine::ui::RectOf(*row).sizeDelta = {width, CARD_SIZE.y};
    // Comes after the resize, since a normalized position is relative to the width. Without it
    // FollowScroll would read the former tab's position and store it in this one.
    SetScroll(tab, tab.scrollValue);
  }
  const bool nextbots = shop.currentTab() == 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    // Cards left over from a longer tab are hidden, not destroyed, and serve again later.
    SetShown(cards[i].root, i < items.size());
    if (i < items.size()) RefreshCard(cards[i], *items[i], nextbots, shop.tables());
  }
  for (int i = 0; i < UiShopEvent::TAB_COUNT; ++i) {
    engine::ui::Button* button = tabs[static_cast<size_t>(i)].Get();
    if (auto* image = button ? button->gameObject().GetComponent<engine::ui::Image>() : nullptr) {
      image->color = widgets::StyleColor(i == shop.currentTab() ? ButtonStyle::Primary : ButtonStyle::Secondary);
    }
  }
  // The cast gives null if tab 0 is of another type, and the button then stays hidden.
  const auto* chasers = dynamic_cast<const TabNextbot*>(&shop.Tab(0));
  SetShown(customChaser, nextbots && chasers && chasers->ShowsCustomChaser());
  FollowScroll(tab);
  SetText(gold, std::to_string(shop.profile().GetGold()));
}

void ShopEventView::RefreshCard(Card& card, const ShopEventItem& item, bool nextbot, const EconomyTables& tables) {
  // The same number means different things on the two tabs, so `nextbot` has to choose the table
  // for both the picture and the name.
  const int id = item.itemData().Id;
  SetSprite(card.picture, nextbot ? item_pictures::NextbotName(id) : item_pictures::Name(TypeEquipment::SKIN, id));
  SetText(card.name, ItemName(nextbot, id, tables));
  SetShown(card.coin, item.ShowsCoin());
  SetShown(card.video, item.ShowsVideo());
  SetShown(card.use, item.ShowsUse());
  SetShown(card.remove, item.ShowsRemove());
  if (engine::ui::Button* coin = card.coin.Get()) {
    coin->SetInteractable(item.CoinUsable());
    if (engine::ui::Text* caption = widgets::CaptionOf(*coin)) caption->text = item.priceText();
  }
  if (engine::ui::Button* video = card.video.Get()) {
    if (engine::ui::Text* caption = widgets::CaptionOf(*video)) caption->text = item.videoText();
  }
}

// The scroll value and the row move together whichever moved: the arrows glide the value, the
// player drags the row or the bar, the keys move the focus off the cards in view.
void ShopEventView::FollowScroll(ShopEventTab& tab) {
  engine::ui::ScrollRect* view = scroll.Get();
  if (!view) return;
  // During a glide the value drives the row and the row's own position is not read, so a drag has
  // no effect until the glide ends.
  if (gliding_) {
    // Unscaled time keeps the glide moving when game time is slowed or stopped. The cap makes the
    // last step land exactly on glideTo_.
    glideTime_ = std::min(ARROW_SECONDS, glideTime_ + engine::Time::unscaledDeltaTime());
    // Gliding from 0 to 0.5, after 0.1 s: a quarter of the time eases to 0.4375, so the value is
    // 0.21875.
    SetScroll(tab, glideFrom_ + (glideTo_ - glideFrom_) * engine::Evaluate(engine::Ease::OutQuad, glideTime_ / ARROW_SECONDS));
    gliding_ = glideTime_ < ARROW_SECONDS;
  } else {
    // The player's drag is taken over first, then the focus may correct it; the arrows below are
    // judged on the final value.
    tab.scrollValue = view->horizontalNormalizedPosition();
    ScrollToFocus(tab);
  }
  SetShown(arrowLeft, ShopEventTab::ShowsLeftArrow(tab.scrollValue));
  SetShown(arrowRight, ShopEventTab::ShowsRightArrow(tab.scrollValue));
}

void ShopEventView::ScrollToFocus(ShopEventTab& tab) {
  const FocusNavigator* navigator = FocusNavigator::Instance();
  const engine::ui::Selectable* focused = navigator && navigator->IsFrameShown() ? navigator->focused() : nullptr;
  // The number of one-card steps the row can make. With 8 items it is 5, and the hidden width,
  // 3615 - 1340 = 2275, is 5 * 455, so a step of 1 / 5 moves exactly one card.
  const int hidden = static_cast<int>(tab.shopItems().size()) - IN_VIEW;
  // With no hidden cards there is nothing to scroll, and the divisions below would be by zero.
  if (!focused || hidden <= 0) return;
  for (size_t i = 0; i < cards.size() && i < tab.shopItems().size(); ++i) {
    const engine::GameObject* card = cards[i].root.Get();
    if (!card || !IsUnder(focused->gameObject(), *card)) continue;
    // With 8 items and a value of 0.4 the first card is 2, so 2 to 4 are in view. Focus on card 1
    // scrolls to 1 / 5 = 0.2; focus on card 6 scrolls to (6 - 2) / 5 = 0.8, which shows 4 to 6.
    const int first = static_cast<int>(std::lround(tab.scrollValue * static_cast<float>(hidden)));
    const int index = static_cast<int>(i);
    if (index < first) SetScroll(tab, static_cast<float>(index) / static_cast<float>(hidden));
    if (index >= first + IN_VIEW) SetScroll(tab, static_cast<float>(index - IN_VIEW + 1) / static_cast<float>(hidden));
    return;
  }
}

// Every change of position made here goes through this, which keeps the tab's value within 0 to 1
// and the row in step with it.
void ShopEventView::SetScroll(ShopEventTab& tab, float value) {
  tab.scrollValue = std::clamp(value, 0.0f, 1.0f);
  if (engine::ui::ScrollRect* view = scroll.Get()) view->SetHorizontalNormalizedPosition(tab.scrollValue);
}

}  // namespace hh
