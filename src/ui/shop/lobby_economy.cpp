/*
 * Shows the daily gift button and a preview of the player's worn look beside the lobby. Create
 * makes the screen and a separate follower object; the follower shows or hides the screen along
 * with the main lobby. While the economy and the player data exist, Update copies the gift's state
 * into the button, glow and caption and refreshes the preview, so OnClickGift changes no widget
 * itself.
 */
#include "ui/shop/lobby_economy.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_layers.h"
#include "ui/framework/ui_theme.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/item_pictures.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {
using engine::Vector2;

// Where the lobby's right-hand column has room: under its spin and gift buttons.
constexpr Vector2 GIFT_AT{-40, -210};
constexpr Vector2 GIFT_SIZE{180, 170};
// Beside the left-hand column, above the large PLAY of the first levels.
constexpr Vector2 LOOK_AT{240, 290};
constexpr Vector2 LOOK_SIZE{260, 260};
}  // namespace

LobbyEconomy& LobbyEconomy::Create(engine::Engine& engine) {
  LobbyEconomy& screen = CreateScreen<LobbyEconomy>(engine, "LobbyEconomy", ui_layers::SCREENS_FIRST);
  engine::GameObject& follower = engine.CreateGameObject("LobbyEconomyFollower");
  // The follower survives scene loads, so it can go on matching the screen to the lobby
  // afterwards.
  engine.DontDestroyOnLoad(follower);
  follower.AddComponent<LobbyEconomyFollower>().screen = &screen;
  return screen;
}

void LobbyEconomy::Build() {
  modal = false;  // the lobby's own buttons stay in reach of the keys
  engine::GameObject& root = gameObject();
  engine::Handle<LobbyEconomy> self(this);
  // The glow is made before the button so that it lies behind it. It is 50 larger each way and
  // shifted by half of that, 25, across.
  giftGlow = &widgets::Picture(root, "GiftGlow", "Circle", {1, 0.5f}, GIFT_AT + Vector2(25, 0), GIFT_SIZE + Vector2(50, 50),
                               theme::GOLD.WithAlpha(0.45f));
  gift = &widgets::IconButton(root, "DailyGift", std::string(pictures::GIFT), "FREE!", {1, 0.5f}, GIFT_AT, GIFT_SIZE,
                              widgets::ButtonStyle::Primary, store_view::Call(self, &LobbyEconomy::OnClickGift));
  giftLabel = widgets::CaptionOf(*gift);
  look = &widgets::Picture(root, "Look", "", {0, 0.5f}, LOOK_AT, LOOK_SIZE);
}

void LobbyEconomy::OnDestroy() {
  link_.Release();
  UICanvas::OnDestroy();
}

void LobbyEconomy::OnClickGift() {
  Economy* economy = link_.Get();
  // Usability is asked again at the click, since the button's state dates from the last Update.
  if (!economy || !economy->dailyGift.IsUsable()) return;
  screen::ButtonSound();
  economy->dailyGift.OnClick(engine::Random::value());
}

void LobbyEconomy::Update() {
  Economy* economy = link_.Get();
  const PlayerDataManager* data = PlayerDataManager::Instance();
  // Without either one the widgets keep what they last showed.
  if (!economy || !data) return;
  const DailyGiftUI& daily = economy->dailyGift;
  const bool usable = daily.IsUsable();
  store_view::SetText(giftLabel, daily.label());
  store_view::SetShown(giftGlow, usable);
  if (engine::ui::Button* button = gift.Get()) {
    button->SetInteractable(usable);
    // Back at 0 the sine is 0 and the scale 1, so a gift that cannot be taken rests at its normal
    // size. Unscaled time keeps the pulse going when game time is slowed or stopped.
    pulse_ = usable ? pulse_ + engine::Time::unscaledDeltaTime() : 0;
    const float scale = 1 + PULSE_SCALE * std::sin(pulse_ * PULSE_PER_SECOND * 2 * 3.14159265f);
    button->transform().SetLocalScale({scale, scale, 1});
  }
  // Asked for on each update, so a change of worn items shows at once; only a look not yet in the
  // library can need painting.
  const std::string picture = item_pictures::Look(gameObject().engine(), data->GetWornItem(TypeEquipment::SKIN),
                                                  data->GetWornItem(TypeEquipment::HAT), data->GetWornItem(TypeEquipment::PET));
  store_view::SetSprite(look, picture);
}

void LobbyEconomyFollower::Update() {
  LobbyEconomy* lobby = screen.Get();
  const UiController* ui = UiController::Instance();
  if (!lobby) return;
  // With no UI controller the lobby counts as hidden.
  const bool shown = ui && ui->IsShown(Screen::MainLobby);
  // Show is called only when the state differs, not on every frame.
  if (lobby->IsShow() != shown) lobby->Show(shown);
}

}  // namespace hh
