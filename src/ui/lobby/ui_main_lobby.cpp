/*
 * Builds the lobby's labels and buttons, fits them to the player's level and turns presses into a
 * started match, a store screen or a gift. Build creates the widgets and keeps handles to them;
 * Init, run from OnOpened, resizes PLAY and shows or hides the spin and gift buttons. Update runs
 * each frame to advance the gift's video request and to show why a level cannot be played. A gift
 * goes from OnClickBtnGift through the request's callback to OnGiftVideo, which lets ChooseGift
 * pick an item and pays gold when there is none.
 */
#include "ui/lobby/ui_main_lobby.h"

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "services/analytics.h"
#include "ui/framework/dialogs.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/economy_host.h"
#include "ui/lobby/store_frames.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using widgets::ButtonStyle;

constexpr Vector2 BOTTOM{0.5f, 0};
constexpr Vector2 LARGE_PLAY_POSITION{0, 450}, LARGE_PLAY_SIZE{1205.4f, 243.59999f};
constexpr Vector2 SMALL_PLAY_POSITION{0, 227}, SMALL_PLAY_SIZE{861, 174};

// A side entry: an icon over its name, in a column at the left or the right edge.
engine::ui::Button& Entry(engine::GameObject& root, const char* name, std::string_view icon, const char* caption,
                          bool right, int row, ButtonStyle style, std::function<void()> onClick) {
  const Vector2 anchor = right ? Vector2(1, 0.5f) : Vector2(0, 0.5f);
  // Rows are 190 apart for buttons 170 high, which leaves a gap of 20: row 0 sits at 170, row 1 at
  // -20, row 2 at -210 and row 3 at -400. The 40 is an inset from the edge, so its sign follows
  // the side.
  const Vector2 position(right ? -40.0f : 40.0f, 170 - 190 * static_cast<float>(row));
  return widgets::IconButton(root, name, std::string(icon), caption, anchor, position, {180, 170}, style, std::move(onClick));
}

// Items of `list` that are locked and not won on the wheel.
std::vector<int> GiftCandidates(const std::vector<DataShop>& list, TypeEquipment type, const PlayerDataManager& data) {
  std::vector<int> ids;
  for (const DataShop& item : list) {
    // Both tests matter: SPIN items stay for the wheel to give, and items already unlocked would
    // make an empty gift.
    if (!item.Has(TypeUnlockSkin::SPIN) && !data.GetUnlockSkin(type, item.idSkin)) ids.push_back(item.idSkin);
  }
  return ids;
}

}  // namespace

void UiMainLobby::Build() {
  modal = false;  // the top bar's settings stay reachable
  engine::GameObject& root = gameObject();
  engine::Handle<UiMainLobby> self(this);
  // Turns a member function into a click handler. It captures a handle instead of `this`, so a
  // press that comes after the lobby is destroyed does nothing.
  auto call = [self](void (UiMainLobby::*method)()) {
    return [self, method] {
      if (UiMainLobby* lobby = self.Get()) (lobby->*method)();
    };
  };
  txtCurrentLevel = &widgets::Label(root, "Level", "Level 1", {0.5f, 1}, {0, -40}, {800, 110}, theme::TITLE_SIZE,
                                    theme::TEXT);
  engine::ui::Button& play = widgets::TextButton(root, "Play", "PLAY", BOTTOM, LARGE_PLAY_POSITION, LARGE_PLAY_SIZE,
                                                 ButtonStyle::Primary, call(&UiMainLobby::OnClickBtnPlay));
  btnHide = &play;
  // This is the rect of the PLAY button itself, not of its caption; Init moves and resizes the
  // button through it.
  txtBtnPlay = &engine::ui::RectOf(play.gameObject());
  if (engine::ui::Text* caption = widgets::CaptionOf(play)) caption->fontSize = theme::TITLE_SIZE * 1.5f;
  btnQuickPlay = &widgets::TextButton(root, "QuickPlay", "QUICK PLAY", BOTTOM, {0, 60}, {420, 100}, ButtonStyle::Secondary,
                                      call(&UiMainLobby::OnClickBtnQuickPlay));
  txtProblem = &widgets::Label(root, "Problem", "", BOTTOM, {0, 180}, {1700, 110}, theme::BODY_SIZE, theme::DANGER);

  btnSkin = &Entry(root, "Skins", pictures::SHIRT, "SKINS", false, 0, ButtonStyle::Secondary, call(&UiMainLobby::OnClickShopSkin));
  btnShop = &Entry(root, "Event", pictures::CROWN, "EVENT", false, 1, ButtonStyle::Secondary, call(&UiMainLobby::OnClickBtnShopEvent));
  btnMoreGames = &Entry(root, "MoreGames", pictures::GRID, "MORE", false, 2, ButtonStyle::Muted, call(&UiMainLobby::OnClickBtnMoreGames));
  Entry(root, "Leaderboard", pictures::TROPHY, "TOP", false, 3, ButtonStyle::Muted, [] {
    StoreFrames::Open(StoreScreen::Leaderboard);
    screen::ButtonSound();
  });
  btnLuckySpin = &Entry(root, "Spin", pictures::WHEEL, "SPIN", true, 0, ButtonStyle::Video, call(&UiMainLobby::OnClickBtnSpin));
  btnGift = &Entry(root, "Gift", pictures::GIFT, "GIFT", true, 1, ButtonStyle::Video, call(&UiMainLobby::OnClickBtnGift));
  defaultSelection = &play.gameObject();
}

void UiMainLobby::Init() {
  const int level = screen::DisplayLevel();
  if (engine::ui::Text* t = txtCurrentLevel.Get()) t->text = "Level " + std::to_string(level);
  if (engine::ui::RectTransform* label = txtBtnPlay.Get()) {
    // Levels 1 and 2 get the large button, level 3 and up the small one. Position, size and
    // caption size have to change together, or the text no longer fits the button.
    const bool small = level >= SMALL_PLAY_FROM_LEVEL;
    label->anchoredPosition = small ? SMALL_PLAY_POSITION : LARGE_PLAY_POSITION;
    label->sizeDelta = small ? SMALL_PLAY_SIZE : LARGE_PLAY_SIZE;
    if (engine::ui::Text* caption = widgets::CaptionOf(*btnHide)) caption->fontSize = theme::TITLE_SIZE * (small ? 1.2f : 1.5f);
  }
  // Level 1 hides both buttons. This also brings the gift button back after OnGiftVideo hid it,
  // the next time the lobby opens from level 2 on.
  const bool extras = level >= SPIN_AND_GIFT_FROM_LEVEL;
  if (engine::ui::Button* spin = btnLuckySpin.Get()) spin->gameObject().SetActive(extras);
  if (engine::ui::Button* gift = btnGift.Get()) gift->gameObject().SetActive(extras);
}

void UiMainLobby::Update() {
  UpdateGift();
  // Why the level cannot be played, when the game refused it; PLAY only when it can be.
  const GameManager* game = screen::Game();
  const LevelManager* level = screen::Level();
  std::string problem;
  // A load error comes before a set-up error, so only one reason is shown at a time.
  if (game && !game->levelLoadError.empty()) problem = game->levelLoadError;
  else if (level && !level->setUpError.empty()) problem = level->setUpError;
  // The text is written only when it differs, since this runs every frame.
  if (engine::ui::Text* t = txtProblem.Get(); t && t->text != problem) t->text = problem;
  // PLAY should be interactable exactly when `problem` is empty, so the two flags differ only when
  // the state has just changed. With an error on show and the button still on, true != false holds
  // and the button is switched off once.
  if (engine::ui::Button* play = btnHide.Get(); play && play->interactable() != problem.empty()) {
    play->SetInteractable(problem.empty());
  }
}

void UiMainLobby::StartPlay() {
  if (GameManager* game = screen::Game()) game->StartCurrentLevel();
  Show(false);
  screen::ButtonSound();
}

void UiMainLobby::OnClickBtnPlay() {
  const GameManager* game = screen::Game();
  // A press is ignored until there is a level manager and no level is loading.
  if (!game || !game->CurrentLevelManager() || game->IsLevelLoading) return;
  StartPlay();
}

void UiMainLobby::OnClickBtnQuickPlay() { StartPlay(); }

void UiMainLobby::OnClickBtnSpin() {
  StoreFrames::Open(StoreScreen::LuckyWheel);
  screen::ButtonSound();
}

void UiMainLobby::OnClickShopSkin() {
  StoreFrames::Open(StoreScreen::ShopCharacter);
  screen::ButtonSound();
}

void UiMainLobby::OnClickBtnShopEvent() {
  StoreFrames::Open(StoreScreen::ShopEvent);
  screen::ButtonSound();
}

void UiMainLobby::OnClickBtnMoreGames() {
  StoreFrames::Open(StoreScreen::MoreGames);
  screen::ButtonSound();
}

void UiMainLobby::Hack() {
  if (Profile* profile = screen::PlayerProfile()) profile->AddGold(100000, "hack");
}

void UiMainLobby::OnClickBtnGift() {
  // A second press during a running request must not start another one.
  if (giftRequest_.IsWaiting()) return;
  // The overlay goes up before the request starts, so that a result which is ready at once still
  // finds it there to hide.
  if (WaitingOverlay* overlay = WaitingOverlay::Instance()) overlay->Show("", nullptr, GIFT_WAIT_SECONDS);
  engine::Handle<UiMainLobby> self(this);
  giftRequest_.Start("video_reward_gift_box", [self](int amount) {
    if (UiMainLobby* lobby = self.Get()) lobby->OnGiftVideo(amount);
  });
  // Takes the request's first step in the same frame as the press instead of waiting for the next
  // Update.
  UpdateGift();
}

void UiMainLobby::UpdateGift() {
  // Unscaled time keeps the retries running while the game's time scale is zero.
  const std::optional<RewardAdStatus> status = giftRequest_.Update(engine::Time::unscaledDeltaTime());
  // No status means there is nothing to report yet, so the overlay stays. Once a status arrives,
  // the overlay is hidden before any message is shown.
  if (!status) return;
  if (WaitingOverlay* overlay = WaitingOverlay::Instance()) overlay->Hide();
  if (auto message = RewardStatusMessage(*status)) Dialog::ShowMessage(*message);
}

std::optional<UiMainLobby::GiftItem> UiMainLobby::ChooseGift(const EconomyTables& tables, const PlayerDataManager& data,
                                                             bool first, int roll, float pick) {
  // With rolls of 0..99 and a threshold of 80, the 20 rolls 80..99 give an item, one in five. The
  // first gift skips the roll, but can still end as gold when no candidate is left.
  if (!first && roll < GIFT_ITEM_ROLL_FROM) return std::nullopt;
  // The order is a priority: hats are considered only when no skin is left to give.
  for (TypeEquipment type : {TypeEquipment::SKIN, TypeEquipment::HAT}) {
    const std::vector<DataShop>& list = type == TypeEquipment::SKIN ? tables.shop.listDataShopSkins : tables.shop.listDataShopHats;
    const std::vector<int> ids = GiftCandidates(list, type, data);
    if (ids.empty()) continue;
    // Scales `pick` to an index: with 3 candidates, 0.5 gives 1.5 and so index 1. A pick of
    // exactly 1 would give 3, one past the end, and is held at 2. The subtraction cannot wrap,
    // because an empty list was skipped above.
    const size_t index = std::min(ids.size() - 1, static_cast<size_t>(pick * static_cast<float>(ids.size())));
    return GiftItem{type, ids[index]};
  }
  return std::nullopt;
}

void UiMainLobby::OnGiftVideo(int amount) {
  // No payment leaves the gift button in place and the first-gift bonus unspent.
  if (amount <= 0) return;
  if (engine::ui::Button* gift = btnGift.Get()) gift->gameObject().SetActive(false);
  PlayerDataManager* data = PlayerDataManager::Instance();
  Economy* economy = EconomyHost::Get();
  // Reads the flag and clears it in one step, so only the first paid video of this lobby object
  // counts as first, even if it ends in gold.
  const bool first = std::exchange(isFistOpen, false);
  const int roll = engine::Random::Range(0, 100);
  const float pick = engine::Random::value();
  std::optional<GiftItem> item =
      data ? ChooseGift(EconomyTables::Shared(), *data, first, roll, pick) : std::nullopt;
  if (item && data) {
    RewardEndGame reward;
    reward.Type = item->type;
    reward.Id = item->id;
    if (economy) economy->popupReward.Open(reward, TypeDialogReward::LUCKY_WHEEL);
    data->SetUnlockSkin(item->type, item->id);
    // An item ends the gift here; the gold and the reward sound below belong to the other outcome.
    return;
  }
  // The upper bound is exclusive, hence the + 1 that lets GIFT_GOLD_MAX itself come up: 200 to
  // 999.
  if (Profile* profile = screen::PlayerProfile()) profile->AddGold(engine::Random::Range(GIFT_GOLD_MIN, GIFT_GOLD_MAX + 1), "gift_box");
  screen::RewardSound();
}

}  // namespace hh
