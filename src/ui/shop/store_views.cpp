/*
 * Fills each lobby store frame with the view for its screen kind, then creates the lobby's own
 * economy pieces. InstallEconomyViews goes through the StoreScreen values and hands each frame
 * that exists to BuildStoreView.
 */
#include "ui/shop/store_views.h"

#include "engine/core/engine.h"
#include "progression/economy_tables.h"
#include "ui/lobby/store_frames.h"
#include "ui/shop/item_pictures.h"
#include "ui/shop/lobby_economy.h"
#include "ui/shop/lucky_wheel_view.h"
#include "ui/shop/more_games_view.h"
#include "ui/shop/reward_views.h"
#include "ui/shop/shop_character_view.h"
#include "ui/shop/shop_event_view.h"

namespace hh {

void BuildStoreView(StoreFrame& frame) {
  if (!frame.content) return;
  // Runs before the view is built, and again for every frame with content, so it has to bear
  // repeated calls.
  item_pictures::Ensure(frame.gameObject().engine(), EconomyTables::Shared());
  switch (frame.kind) {
    case StoreScreen::ShopCharacter: ShopCharacterView::Build(frame); break;
    case StoreScreen::LuckyWheel: LuckyWheelView::Build(frame); break;
    case StoreScreen::ShopEvent: ShopEventView::Build(frame); break;
    case StoreScreen::RewardPopup: RewardPopupView::Build(frame); break;
    case StoreScreen::ChestKey: ChestKeyView::Build(frame); break;
    case StoreScreen::ShowRewards: ShowRewardsView::Build(frame); break;
    case StoreScreen::MoreGames: MoreGamesView::Build(frame); break;
    default: break;
  }
}

void InstallEconomyViews(engine::Engine& engine) {
  // Relies on the screens being numbered from 0 up to Count without gaps; a screen that has no
  // frame is skipped.
  for (int i = 0; i < static_cast<int>(StoreScreen::Count); ++i) {
    if (StoreFrame* frame = StoreFrames::Get(static_cast<StoreScreen>(i))) BuildStoreView(*frame);
  }
  LobbyEconomy::Create(engine);
}

}  // namespace hh
