#pragma once
// The economy's part of the lobby, shown exactly while the lobby is: the daily gift's button in
// the lobby's right-hand column ("FREE!", glowing and pulsing, while a gift is there; the time
// until the next one otherwise) and the player's look beside the lobby's left-hand column (the
// player's figure in the skin it wears, with its hat and its pet).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"
#include "ui/shop/view_parts.h"

namespace engine {
class Engine;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hh {

class LobbyEconomy : public UICanvas {
 public:
  static constexpr float PULSE_SCALE = 0.06f;
  static constexpr float PULSE_PER_SECOND = 2.5f;

  // The screen, hidden, and what shows it with the lobby.
  static LobbyEconomy& Create(engine::Engine& engine);

  void Build();
  void Update() override;
  void OnDestroy() override;
  // Back in the lobby goes nowhere.
  void OnBackPressed() override {}

  engine::Handle<engine::ui::Button> gift;
  engine::Handle<engine::ui::Text> giftLabel;
  engine::Handle<engine::ui::Image> giftGlow;
  engine::Handle<engine::ui::Image> look;

  void OnClickGift();

 private:
  store_view::EconomyLink link_;
  float pulse_ = 0;
};

// Shows the economy's part of the lobby while the lobby is shown (the lobby is opened and closed
// by the game states, through the UI controller).
class LobbyEconomyFollower : public engine::Component {
 public:
  engine::Handle<LobbyEconomy> screen;
  void Update() override;
};

}  // namespace hh
