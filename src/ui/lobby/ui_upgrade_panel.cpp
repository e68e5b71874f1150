/*
 * Builds one row per stat type and keeps the rows in step with the economy's upgrade items. Build
 * creates the widgets once and leaves the texts of level and price empty; Refresh fills them on
 * opening and again on each Update, so a change in gold or level needs no event to reach the
 * screen. A press on a row's button goes through Buy to the matching item. The upgrades object is
 * looked up anew at each use, since there may be no economy yet, and then every row is hidden.
 */
#include "ui/lobby/ui_upgrade_panel.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "progression/economy.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/economy_host.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {
constexpr float ROW_HEIGHT = 104;

// Null when no economy is hosted, so each caller checks the result before using it.
UIUpgrade* Upgrades() {
  Economy* economy = EconomyHost::Get();
  return economy ? &economy->upgrade : nullptr;
}
}  // namespace

const char* UIUpgradePanel::StatName(Stats::Type type) {
  switch (type) {
    case Stats::Type::Speed: return "Speed";
    case Stats::Type::AtkSpeed: return "Attack speed";
    case Stats::Type::HP: return "Health";
    case Stats::Type::Damage: return "Damage";
    case Stats::Type::Armor: return "Armor";
  }
  return "";
}

void UIUpgradePanel::Build() {
  modal = false;  // beside the lobby, whose buttons stay reachable
  // The panel's height is the row pitch times five, so that number has to follow any change in the
  // number of stat types.
  engine::GameObject& panel = widgets::Element(gameObject(), "Panel", {1, 0.5f}, {-240, 150}, {520, 5 * ROW_HEIGHT});
  engine::Handle<UIUpgradePanel> self(this);
  for (int i = 0; i < STATS_TYPE_COUNT; ++i) {
    const auto type = static_cast<Stats::Type>(i);
    // Rows hang from the panel's top, 104 apart: row 0 at 0, row 1 at -104, row 2 at -208. Each is
    // only 94 high, which leaves a gap of 10.
    engine::ui::Image& row = widgets::Panel(panel, StatName(type), {0, 1}, {0, -ROW_HEIGHT * static_cast<float>(i)},
                                            {520, ROW_HEIGHT - 10}, theme::STRIP);
    row.raycastTarget = false;
    widgets::Label(row.gameObject(), "Name", StatName(type), {0, 0.5f}, {20, 14}, {260, 50}, theme::SMALL_SIZE, theme::TEXT,
                   engine::ui::TextAnchor::MiddleLeft);
    Row& r = rows[static_cast<size_t>(i)];
    r.root = &row.gameObject();
    r.level = &widgets::Label(row.gameObject(), "Level", "", {0, 0.5f}, {20, -22}, {200, 40}, theme::SMALL_SIZE * 0.85f,
                              theme::GOLD, engine::ui::TextAnchor::MiddleLeft);
    // The click handler holds a handle and looks the panel up on each press, so a press after the
    // panel is gone does nothing.
    r.buy = &widgets::IconButton(row.gameObject(), "Buy", std::string(pictures::UPGRADE), "", {1, 0.5f}, {-12, 0},
                                 {210, 76}, widgets::ButtonStyle::Primary, [self, type] {
                                   if (UIUpgradePanel* p = self.Get()) p->Buy(type);
                                 });
    if (auto* icon = engine::ui::FindUi<engine::ui::RectTransform>(r.buy->gameObject(), "Icon")) {
      icon->Place({0, 0.5f}, {16, 0}, {54, 54}, {0, 0.5f});  // the coin or the video, left of the price
    }
    r.price = &widgets::Label(r.buy->gameObject(), "Price", "", {1, 0.5f}, {-14, 0}, {140, 70}, theme::SMALL_SIZE,
                              theme::TEXT_DARK, engine::ui::TextAnchor::MiddleRight);
  }
}

void UIUpgradePanel::OnOpened() {
  if (UIUpgrade* upgrades = Upgrades()) {
    upgrades->OnEnable(screen::DisplayLevel());
    // OnOpened can run many times for the same upgrades object. Subscribing only when the object
    // differs keeps a message from opening several dialogs.
    if (listening_ != upgrades) {
      listening_ = upgrades;
      messageToken_ = upgrades->OnMessage.Subscribe([](const std::string& message) { Dialog::ShowMessage(message); });
    }
  }
  Refresh();
}

void UIUpgradePanel::OnDestroy() {
  // The token belongs to the object it came from, so it is handed back only if that same object is
  // still the current one.
  if (UIUpgrade* upgrades = Upgrades(); upgrades && upgrades == listening_) upgrades->OnMessage.Unsubscribe(messageToken_);
  UICanvas::OnDestroy();
}

void UIUpgradePanel::Update() { Refresh(); }

void UIUpgradePanel::Buy(Stats::Type type) {
  UIUpgrade* upgrades = Upgrades();
  if (!upgrades) return;
  UIUpgradeItem& item = upgrades->Item(type);
  screen::ButtonSound();
  // The same test picks the price text and the icon in Refresh, so the button does what it shows:
  // gold when a price is up, a video when it reads FREE.
  if (item.ShowsGold()) {
    item.UpgradeByGold();
  } else {
    item.WatchVideo();
  }
}

void UIUpgradePanel::Refresh() {
  UIUpgrade* upgrades = Upgrades();
  for (int i = 0; i < STATS_TYPE_COUNT; ++i) {
    Row& r = rows[static_cast<size_t>(i)];
    UIUpgradeItem* item = upgrades ? &upgrades->Item(static_cast<Stats::Type>(i)) : nullptr;
    const bool shown = item && item->shown;
    // The active state is set only when it differs, as this runs every frame.
    if (engine::GameObject* root = r.root.Get(); root && root->activeSelf() != shown) root->SetActive(shown);
    if (!shown) continue;
    if (engine::ui::Text* t = r.level.Get()) t->text = item->levelText();
    if (engine::ui::Text* t = r.price.Get()) t->text = item->ShowsGold() ? std::to_string(item->price()) : "FREE";
    if (engine::ui::Image* icon = engine::ui::FindUi<engine::ui::Image>(r.buy->gameObject(), "Icon")) {
      icon->sprite = std::string(item->ShowsGold() ? pictures::COIN : pictures::VIDEO);
    }
  }
}

}  // namespace hh
