/*
 * Holds the parts the shop and reward views share: the link that hooks a view to the running
 * economy, the waiting overlay's follower, and helpers that build and update widgets. A view calls
 * EconomyLink::Get whenever it needs the economy, and a change of economy is noticed there. The
 * Set helpers are made to be called every frame and write only on a difference.
 */
#include "ui/shop/view_parts.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "progression/economy.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/ui_theme.h"
#include "ui/lobby/economy_host.h"
#include "ui/pictures/ui_pictures.h"

namespace hh::store_view {

namespace {
constexpr float TAG_ICON_SHARE = 0.62f;  // of the button's height
}

Economy* EconomyLink::Get() {
  Economy* economy = EconomyHost::Get();
  // The address alone is not enough, as a new economy may be made where a dead one stood; alive_
  // is null in that case, and the hooks are made afresh.
  if (economy == economy_ && alive_) return economy;
  Release();
  if (!economy) return nullptr;
  economy_ = economy;
  alive_ = &economy->popupReward;
  // Called last, when the link already names this economy, so a Get from inside the hook returns
  // at once instead of hooking twice.
  if (hook_) hook_(*economy, *this);
  return economy;
}

void EconomyLink::Release() {
  // The release functions refer to events inside the economy, so they may run only while it lives.
  if (alive_) {
    for (const auto& release : releases_) release();
  }
  releases_.clear();
  alive_.Reset();
  economy_ = nullptr;
}

void EconomyLink::RelayMessages(engine::Event<const std::string&>& event) {
  Listen(event, [](const std::string& message) { Dialog::ShowMessage(message); });
}

void WaitingFollower::Follow(bool waiting) {
  if (waiting == shown_) return;
  // Noted before the overlay is looked up, so each change is acted on once: an overlay closed by
  // its time limit stays closed until `waiting` has gone false and true again.
  shown_ = waiting;
  WaitingOverlay* overlay = WaitingOverlay::Instance();
  if (!overlay) return;
  if (waiting) {
    overlay->Show("", nullptr, LIMIT_SECONDS);
  } else {
    overlay->Hide();
  }
}

void SetShown(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetText(const engine::Handle<engine::ui::Text>& text, std::string_view value) {
  engine::ui::Text* t = text.Get();
  if (t && t->text != value) t->text = std::string(value);
}

void SetSprite(const engine::Handle<engine::ui::Image>& image, std::string_view sprite) {
  engine::ui::Image* i = image.Get();
  if (i && i->sprite != sprite) i->sprite = std::string(sprite);
}

engine::ui::Button& PictureButton(GameObject& parent, std::string name, std::string picture, Vector2 anchor,
                                  Vector2 position, Vector2 size, std::function<void()> onClick) {
  engine::ui::Image& well = widgets::Panel(parent, std::move(name), anchor, position, size, theme::PANEL);
  auto& button = well.gameObject().AddComponent<engine::ui::Button>();
  button.colors.highlightedColor = engine::ui::Color{1.25f, 1.25f, 1.35f, 1};
  if (onClick) button.onClick.Subscribe(std::move(onClick));
  // The picture is a square of 0.9 of the shorter side: a 200 by 150 button gets 135.
  const float side = std::min(size.x, size.y) * 0.9f;
  widgets::Picture(well.gameObject(), "Picture", std::move(picture), {0.5f, 0.5f}, {0, 0}, {side, side});
  return button;
}

engine::ui::Image* PictureOf(const engine::ui::Button& button) {
  // Finds the child by the name PictureButton gives it, so the two must be changed together.
  return engine::ui::FindUi<engine::ui::Image>(button.gameObject(), "Picture");
}

engine::ui::Button& TagButton(GameObject& parent, std::string name, std::string_view icon, std::string caption,
                              Vector2 anchor, Vector2 position, Vector2 size, widgets::ButtonStyle style,
                              std::function<void()> onClick) {
  engine::ui::Button& button = widgets::TextButton(parent, std::move(name), std::move(caption), anchor, position, size,
                                                   style, std::move(onClick));
  // A button 80 high gets an icon of 49.6 with 15.2 above and below. The same 15.2 is left before
  // it, so the caption starts at 64.8.
  const float side = size.y * TAG_ICON_SHARE;
  const float inset = (size.y - side) / 2;
  const engine::ui::Color ink = style == widgets::ButtonStyle::Primary ? theme::TEXT_DARK : theme::TEXT;
  // White leaves the coin in its own colours; other icons are tinted, dark on the primary style.
  widgets::Picture(button.gameObject(), "Icon", std::string(icon), {0, 0.5f}, {inset, 0}, {side, side},
                   icon == pictures::COIN ? engine::ui::Color::White() : ink);
  if (engine::ui::Text* label = widgets::CaptionOf(button)) {
    engine::ui::RectOf(label->gameObject()).Stretch({inset + side, 0}, {inset / 3, 0});
    label->fontSize = std::clamp(size.y * 0.48f, theme::SMALL_SIZE, theme::BUTTON_SIZE);
  }
  return button;
}

}  // namespace hh::store_view
