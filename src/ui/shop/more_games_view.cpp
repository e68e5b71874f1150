/*
 * Lays out a row of cards for other games and a waiting text that shows while no card does. Build
 * makes the slots and registers each with the MoreGamePanel on the same object; the cards start
 * hidden, and Update only watches them to switch the text. A click on a card is passed to its
 * AppInfoItem.
 */
#include "ui/shop/more_games_view.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/app_info_item.h"
#include "services/more_game_panel.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/lobby/store_frames.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/view_parts.h"

namespace hh {

namespace {

using engine::Vector2;

constexpr Vector2 SLOT_SIZE{480, 640};
constexpr float SLOT_GAP = 40;

// One slot: the card (the slot's frame, shown once its picture is there) is the button.
AppInfoItem& MakeSlot(engine::GameObject& root, int index) {
  // Centres the row on the frame's middle. A row of three would stand at -520, 0 and 520, one slot
  // width and gap apart.
  const float x = (static_cast<float>(index) - (MoreGamesView::SLOTS - 1) / 2.0f) * (SLOT_SIZE.x + SLOT_GAP);
  engine::GameObject& slot = widgets::Element(root, "Slot" + std::to_string(index), {0.5f, 0.5f}, {x, 0}, SLOT_SIZE);
  AppInfoItem& item = slot.AddComponent<AppInfoItem>();
  engine::Handle<AppInfoItem> handle(&item);
  engine::ui::Button& card = widgets::TextButton(slot, "Card", "", {0.5f, 0.5f}, {0, 0}, SLOT_SIZE, widgets::ButtonStyle::Muted, [handle] {
    screen::ButtonSound();
    if (AppInfoItem* app = handle.Get()) app->OnOpenButtonClick();
  });
  engine::GameObject& c = card.gameObject();
  item.gAds = &c;
  // The well lies over the card, so it must not take the pointer, or clicks on it would miss the
  // button.
  widgets::Panel(c, "Well", {0.5f, 1}, {0, -20}, {440, 330}, theme::PANEL).raycastTarget = false;
  engine::ui::Image& icon = widgets::Picture(c, "Icon", "", {0.5f, 1}, {0, -25}, {430, 320});
  item.Icon = &icon;
  item.Name = &widgets::Label(c, "Name", "", {0.5f, 1}, {0, -370}, {440, 70}, theme::HEADING_SIZE, theme::TEXT);
  item.Des = &widgets::Label(c, "Description", "", {0.5f, 1}, {0, -440}, {440, 110}, theme::SMALL_SIZE, theme::TEXT_DIM);
  widgets::Label(c, "Open", "OPEN", {0.5f, 0}, {0, 20}, {440, 60}, theme::BUTTON_SIZE, theme::PRIMARY);
  // Both the card and its slot start inactive, and Update counts a slot only once it is active and
  // its frame is shown.
  c.SetActive(false);
  slot.SetActive(false);
  return item;
}

}  // namespace

MoreGamesView& MoreGamesView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  MoreGamesView& view = root.AddComponent<MoreGamesView>();
  view.waiting = &widgets::Label(root, "Waiting", WAITING_TEXT, {0.5f, 0.5f}, {0, 0}, {1200, 80}, theme::BODY_SIZE, theme::TEXT_DIM);
  MoreGamePanel& panel = root.AddComponent<MoreGamePanel>();
  for (int i = 0; i < SLOTS; ++i) {
    AppInfoItem& slot = MakeSlot(root, i);
    view.slots[static_cast<size_t>(i)] = &slot;
    // Added in order of index, so the panel's list runs from left to right like the row.
    panel.listGames.emplace_back(&slot);
  }
  view.panel = &panel;
  return view;
}

void MoreGamesView::Update() {
  bool anyShown = false;
  for (const auto& slot : slots) {
    const AppInfoItem* app = slot.Get();
    // A slot whose item is gone counts as not shown. One shown card is enough to hide the waiting
    // text, which returns if they all go.
    anyShown = anyShown || (app && app->gameObject().activeSelf() && app->IsFrameShown());
  }
  store_view::SetShown(waiting, !anyShown);
}

}  // namespace hh
