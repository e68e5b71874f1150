// The economy's screens as a player meets them in the window: the lobby with the daily gift and
// the player's look, the character shop, the lucky wheel, the event shop, the reward popup, the
// key chests, the upgrades, the more-games panel, a shop video's advert and its no-internet
// message, and the consent question of a first start. Each picture is checked for the screen's own
// colours where the screen puts them, and for not being a blank frame.
//
// HH_SCREENSHOT_SIZE=1280x720 (or 1920x1080) draws them larger, to look at; the checks hold at
// any size because they measure shares of parts of the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "game/game_manager.h"
#include "platform/platform_settings.h"
#include "platform/services.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "shipped_game_shot.h"
#include "ui/lobby/economy_host.h"
#include "ui/lobby/store_frames.h"
#include "ui/shop/shop_character_view.h"
#include "ui/ui_controller.h"

namespace {

using hh::StoreScreen;
using render::Picture;
using render_test::Box;
using render_test::Near;
using render_test::Rgb;

// What a scenario does once the lobby stands: `inLobby` counts its frames from 1.
using Script = std::function<void(hh::Economy& economy, int inLobby)>;

Picture Shoot(const std::string& name, int frames, const Script& script,
              render_test::StartUp startUp = render_test::StartUp::None,
              const std::function<void(hh::BootOptions&)>& adjust = {}) {
  int inLobby = 0;
  return render_test::ShootShippedGame(name, frames, [&] {
    const hh::UiController* ui = hh::UiController::Instance();
    hh::Economy* economy = hh::EconomyHost::Get();
    if (!economy || !ui || !ui->IsShown(hh::Screen::MainLobby)) return;
    script(*economy, ++inLobby);
  }, startUp, adjust);
}

// The shop opened and the second hat's video asked for, as its button asks.
void AskForTheSecondHatsVideo() {
  hh::StoreFrame* frame = hh::StoreFrames::Get(StoreScreen::ShopCharacter);
  auto* view = frame ? frame->content->GetComponent<hh::ShopCharacterView>() : nullptr;
  ASSERT_NE(view, nullptr);
  view->OnClickAction(1, hh::TypeButtonBehavior::UNLOCK_BY_VIDEO);
}

Script ShopThenVideo() {
  return [](hh::Economy&, int inLobby) {
    if (inLobby == 5) hh::StoreFrames::Open(StoreScreen::ShopCharacter);
    if (inLobby == 8) AskForTheSecondHatsVideo();
  };
}

// Opens `screen` on the lobby's fifth frame, as its lobby button does.
Script Opening(StoreScreen screen) {
  return [screen](hh::Economy&, int inLobby) {
    if (inLobby == 5) hh::StoreFrames::Open(screen);
  };
}

// The share of the box's pixels that pass `test`.
template <class Test>
float Share(const Picture& p, Box b, Test test) {
  const int x0 = static_cast<int>(b.x0 * p.width), y0 = static_cast<int>(b.y0 * p.height);
  const int x1 = static_cast<int>(b.x1 * p.width), y1 = static_cast<int>(b.y1 * p.height);
  const int area = std::max(1, (x1 - x0) * (y1 - y0));
  return static_cast<float>(render_test::Count(p, x0, y0, x1, y1, test)) / static_cast<float>(area);
}

auto White = [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
auto Black = [](Rgb c) { return c.luminance() < 0.02f; };
auto Orange = [](Rgb c) { return Near(c, 0.95f, 0.66f, 0.23f); };  // gold prices, claim, the daily gift
auto Green = [](Rgb c) { return Near(c, 0.25f, 0.75f, 0.42f); };   // what a video pays
auto Red = [](Rgb c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };
auto Gold = [](Rgb c) { return c.r > 0.8f && c.g > 0.55f && c.g < 0.85f && c.b < 0.35f; };
auto Brown = [](Rgb c) { return c.r > 0.4f && c.r < 0.7f && c.g > 0.2f && c.g < 0.4f && c.b < 0.2f; };
auto Light = [](Rgb c) { return c.luminance() > 0.6f; };

// Not a blank frame: hardly any pure black, and some white (the titles, the captions).
void ExpectDrawn(const Picture& p) {
  ASSERT_GT(p.width, 0);
  EXPECT_LT(Share(p, {0, 0, 1, 1}, Black), 0.25f);
  EXPECT_GT(Share(p, {0, 0, 1, 1}, White), 0.001f);
}

TEST(EconomyScreenshot, TheLobbyShowsTheDailyGiftAndThePlayersLook) {
  const Picture p = Shoot("economy_lobby.png", 120, [](hh::Economy&, int) {});
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.89f, 0.63f, 0.97f, 0.76f}, Orange), 0.3f);  // "Free!" on its gold button
  auto shirt = [](Rgb c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };
  EXPECT_GT(Share(p, {0.17f, 0.16f, 0.21f, 0.3f}, shirt), 0.3f);  // the look, in skin 0's green
}

TEST(EconomyScreenshot, TheShopShowsTheHatsWithTheirPicturesAndPrices) {
  const Picture p = Shoot("economy_shop.png", 120, Opening(StoreScreen::ShopCharacter));
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.31f, 0.22f, 0.44f, 0.29f}, Orange), 0.4f);  // the HATS tab, chosen
  EXPECT_GT(Share(p, {0.35f, 0.34f, 0.4f, 0.42f}, Red), 0.15f);     // the first hat, a red cap
  EXPECT_GT(Share(p, {0.31f, 0.51f, 0.44f, 0.55f}, Orange), 0.4f);  // its price
  EXPECT_GT(Share(p, {0.53f, 0.51f, 0.59f, 0.55f}, Green), 0.4f);   // the second hat's videos
}

TEST(EconomyScreenshot, TheWheelShowsItsPiecesThePointerAndTheFreeSpin) {
  const Picture p = Shoot("economy_wheel.png", 120, Opening(StoreScreen::LuckyWheel));
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.25f, 0.245f, 0.28f, 0.27f}, Red), 0.4f);     // the pointer
  EXPECT_GT(Share(p, {0.47f, 0.26f, 0.66f, 0.36f}, Orange), 0.3f);  // FREE SPIN
  EXPECT_GT(Share(p, {0.69f, 0.26f, 0.87f, 0.36f}, Green), 0.3f);   // the video spin
  EXPECT_GT(Share(p, {0.25f, 0.32f, 0.28f, 0.38f}, Gold), 0.05f);   // the top piece's coin
}

TEST(EconomyScreenshot, TheEventShopShowsItsSkinsWithTheirPrices) {
  const Picture p = Shoot("economy_event.png", 120, Opening(StoreScreen::ShopEvent));
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.33f, 0.22f, 0.53f, 0.29f}, Orange), 0.3f);  // EVENT SKINS, chosen
  EXPECT_GT(Share(p, {0.41f, 0.74f, 0.59f, 0.79f}, Green), 0.4f);   // Event Frost's videos
  auto pumpkin = [](Rgb c) { return c.r > 0.7f && c.g > 0.3f && c.g < 0.55f && c.b < 0.15f; };
  EXPECT_GT(Share(p, {0.23f, 0.46f, 0.29f, 0.56f}, pumpkin), 0.2f);  // Event Pumpkin's orange body
}

TEST(EconomyScreenshot, TheKeyChestsShowTheirChestsAndThePrize) {
  const Picture p = Shoot("economy_chest.png", 120, Opening(StoreScreen::ChestKey));
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.34f, 0.33f, 0.68f, 0.8f}, Brown), 0.05f);  // nine chests
  EXPECT_GT(Share(p, {0.14f, 0.24f, 0.24f, 0.29f}, Gold), 0.05f);  // "PRIZE"
}

TEST(EconomyScreenshot, TheDailyGiftOpensTheRewardWithClaimAndDouble) {
  const Picture p = Shoot("economy_gift.png", 120, [](hh::Economy& economy, int inLobby) {
    if (inLobby == 5) economy.dailyGift.OnClick(0.5f);
  });
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.28f, 0.78f, 0.48f, 0.86f}, Orange), 0.5f);  // CLAIM
  EXPECT_GT(Share(p, {0.52f, 0.78f, 0.72f, 0.86f}, Green), 0.4f);   // x2 for a video
  EXPECT_GT(Share(p, {0.44f, 0.4f, 0.56f, 0.58f}, Gold), 0.1f);     // the coins won
}

TEST(EconomyScreenshot, TheUpgradesShowBesideTheLobbyWithTheirPrices) {
  const Picture p = Shoot("economy_upgrade.png", 120, [](hh::Economy&, int inLobby) {
    if (inLobby != 3) return;
    hh::GameManager::Instance()->dataLevel.displayLevel = 8;  // all five upgrades on offer
    hh::GameManager::Instance()->GetProfile().AddGold(120, "test");
    for (hh::Screen screen : {hh::Screen::MainLobby, hh::Screen::UpgradePanel}) {
      hh::UiController::Instance()->Show(screen, false);
      hh::UiController::Instance()->Show(screen, true);
    }
  });
  ExpectDrawn(p);
  // The buy buttons' column, wherever the panel stands between the top bar and the lobby's foot.
  EXPECT_GT(Share(p, {0.77f, 0.33f, 0.86f, 0.58f}, Orange), 0.3f);
}

// The desktop's advert covers the window until the player closes it. A first start shows the
// app-open advert once it has loaded (the player closes it when it lets them); then the shop's
// video is asked for as soon as one is there.
TEST(EconomyScreenshot, AShopVideoPlaysTheAdvertOverEverything) {
  constexpr int FRAMES = 240;
  auto quickAdverts = [](hh::BootOptions& boot) {
    std::ofstream(boot.dataDir / platform::PlatformSettings::FILE_NAME) << R"({"adFillDelaySeconds": 0.5, "adDurationSeconds": 1.5})";
  };
  int frame = 0, inLobby = 0;
  bool asked = false;
  std::string lastAdvert;
  const Picture p = render_test::ShootShippedGame("economy_shop_video.png", FRAMES, [&] {
    platform::Services& services = platform::Services::Current();
    platform::AdScreen& screen = services.adScreen();
    if (screen.IsShowing() && screen.Showing()->placement == "app_open" && screen.Showing()->CanClose()) screen.Close();
    if (++frame == FRAMES) lastAdvert = screen.IsShowing() ? screen.Showing()->placement : "";
    const hh::UiController* ui = hh::UiController::Instance();
    if (!ui || !ui->IsShown(hh::Screen::MainLobby)) return;
    if (++inLobby == 5) hh::StoreFrames::Open(StoreScreen::ShopCharacter);
    if (asked || inLobby < 8 || screen.IsShowing() || !services.ads().IsRewardedReady()) return;
    asked = true;
    AskForTheSecondHatsVideo();
  }, render_test::StartUp::AgreeingToConsent, quickAdverts);
  ExpectDrawn(p);
  EXPECT_EQ(lastAdvert, "video_shop_hat");
  auto dark = [](Rgb c) { return c.luminance() < 0.12f; };
  EXPECT_GT(Share(p, {0.0f, 0.0f, 0.15f, 1.0f}, dark), 0.9f);        // the lobby's entries are covered
  EXPECT_GT(Share(p, {0.3f, 0.24f, 0.7f, 0.32f}, Orange), 0.05f);    // "REWARDED VIDEO"
  EXPECT_LT(Share(p, {0.35f, 0.34f, 0.4f, 0.42f}, Red), 0.01f);      // no hat shows through
  EXPECT_LT(Share(p, {0.42f, 0.56f, 0.58f, 0.64f}, Orange), 0.05f);  // nor a "No Video!" message
}

// Without a network the video is refused at once, in words.
TEST(EconomyScreenshot, OfflineAShopVideoSaysThereIsNoInternet) {
  const Picture p = Shoot("economy_shop_offline.png", 120, ShopThenVideo(), render_test::StartUp::AgreeingToConsent,
                          [](hh::BootOptions& boot) { boot.offline = true; });
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.42f, 0.56f, 0.58f, 0.64f}, Orange), 0.6f);  // the message's OK
  EXPECT_GT(Share(p, {0.4f, 0.42f, 0.6f, 0.47f}, White), 0.05f);    // "No Internet!"
}

// Nothing of the game's services starts before the player answers.
TEST(EconomyScreenshot, AFirstStartAsksForConsentFirst) {
  const Picture p = render_test::ShootShippedGame("economy_consent.png", 60, [] {}, render_test::StartUp::AskingForConsent);
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.26f, 0.59f, 0.47f, 0.67f}, Orange), 0.6f);  // AGREE
  EXPECT_GT(Share(p, {0.38f, 0.3f, 0.62f, 0.34f}, White), 0.05f);   // "YOUR DATA"
}

TEST(EconomyScreenshot, MoreGamesWithoutAServerSaysTheyAreOnTheirWay) {
  const Picture p = Shoot("economy_more.png", 120, Opening(StoreScreen::MoreGames));
  ExpectDrawn(p);
  EXPECT_GT(Share(p, {0.3f, 0.53f, 0.7f, 0.59f}, Light), 0.05f);  // the waiting line
}

}  // namespace
