/*
 * Lays out the lose screen and decides how the player leaves it, by a revive or by a reload of the
 * level. OnOpened resets the state of one opening, and Update then advances the ring until the
 * offer lapses. A revive click goes straight to OnReward on the free level and through a video
 * request otherwise; OnReward brings the player back after a short delay. Steps that finish later
 * remember the value of opening_ they started with, so an answer to an earlier opening is dropped.
 */
#include "ui/match/ui_lose.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using widgets::ButtonStyle;

constexpr Vector2 CENTRE{0.5f, 0.5f};

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void UiLose::Build() {
  engine::GameObject& root = gameObject();
  widgets::Fill(root, "Scrim").AddComponent<engine::ui::Image>().color = theme::SCRIM;
  widgets::Label(root, "Title", "YOU WERE CAUGHT!", CENTRE, {0, 380}, {1500, 140}, theme::TITLE_SIZE * 1.2f,
                 theme::MONSTER);
  widgets::Picture(root, "Skull", std::string(pictures::SKULL), CENTRE, {0, 220}, {150, 150}, theme::TEXT_DIM);

  // The buttons keep their handlers, so these hold a handle and look the screen up at each click
  // rather than keep a raw pointer to it.
  engine::Handle<UiLose> self(this);
  engine::ui::Button& revive = widgets::TextButton(root, "Revive", "REVIVE", CENTRE, {0, -20}, {620, 170},
                                                   ButtonStyle::Video, [self] {
                                                     if (UiLose* lose = self.Get()) lose->OnClickBtnRevive();
                                                   });
  btnRevive = &revive;
  if (engine::ui::Text* caption = widgets::CaptionOf(revive)) caption->fontSize = theme::TITLE_SIZE;
  imgVideo = &widgets::Picture(revive.gameObject(), "Video", std::string(pictures::VIDEO), {0, 0.5f}, {40, 0},
                               {90, 90}, theme::TEXT)
                  .gameObject();
  // The timer: a ring that empties around the right end of the button.
  engine::ui::Image& ring = widgets::Picture(revive.gameObject(), "Timer", "Circle", {1, 0.5f}, {-30, 0}, {110, 110},
                                             theme::TEXT);
  ring.type = engine::ui::ImageType::Filled;
  ring.fillMethod = engine::ui::FillMethod::Radial360;
  ring.fillOrigin = engine::ui::ORIGIN_360_TOP;
  imgSkipLevelBg = &ring;
  reviveTuts = &widgets::Picture(revive.gameObject(), "Tut", std::string(pictures::HAND), {1, 0}, {60, -60}, {150, 150})
                    .gameObject();

  btnRetry = &widgets::TextButton(root, "Retry", "RETRY", CENTRE, {0, -240}, {460, 110}, ButtonStyle::Muted, [self] {
    if (UiLose* lose = self.Get()) lose->OnClickBtnRetry();
  });
  defaultSelection = &revive.gameObject();
}

void UiLose::OnOpened() {
  // From here on, callbacks started by an earlier opening fail their comparison with opening_.
  ++opening_;
  reviving_ = false;
  // Update hides this button when the time runs out, so a later opening has to bring it back.
  if (engine::ui::Button* revive = btnRevive.Get()) revive->gameObject().SetActive(true);
  if (engine::ui::Image* timer = imgSkipLevelBg.Get()) timer->fillAmount = 0;
  const bool free = screen::DisplayLevel() == FREE_REVIVE_LEVEL;
  SetActive(imgVideo, !free);
  if (engine::ui::Button* retry = btnRetry.Get()) retry->gameObject().SetActive(!free);
  SetActive(reviveTuts, free);
  // On the free level the timer does not start, so the fill stays at 0 and the offer does not
  // lapse.
  timerRunning_ = !free;
}

// The timer is the ring's fill, from 0 to 1 over REVIVE_SECONDS of real time.
void UiLose::Update() {
  if (!timerRunning_ || !IsShow()) return;
  engine::ui::Image* timer = imgSkipLevelBg.Get();
  if (!timer) return;
  // A frame of 0.05 s adds 0.005, so 10 s fill the ring. The cap makes the last step land on
  // exactly 1, the value OnClickBtnRevive compares with. Unscaled time keeps the ring moving while
  // the game's time is slowed or stopped.
  timer->fillAmount = std::min(1.0f, timer->fillAmount + engine::Time::unscaledDeltaTime() / REVIVE_SECONDS);
  if (timer->fillAmount < 1) return;
  timerRunning_ = false;
  if (engine::ui::Button* revive = btnRevive.Get()) revive->gameObject().SetActive(false);
}

void UiLose::OnClickBtnRevive() {
  screen::ButtonSound();
  const engine::ui::Image* timer = imgSkipLevelBg.Get();
  if (!IsShow() || reviving_ || (timer && timer->fillAmount == 1)) return;
  if (screen::DisplayLevel() == FREE_REVIVE_LEVEL) {
    OnReward(1);
    return;
  }
  const unsigned opening = opening_;
  engine::Handle<UiLose> self(this);
  // The ring keeps running while the video is asked for. OnReward does not look at the fill, so a
  // reward that arrives after the ring is full still revives.
  screen::RequestVideo("video_reward_revive", [self, opening](int amount) {
    if (UiLose* lose = self.Get(); lose && lose->opening_ == opening) lose->OnReward(amount);
  });
}

// Only a video that paid, for the screen still showing, revives, and only once.
void UiLose::OnReward(int amount) {
  if (amount <= 0 || !IsShow() || reviving_) return;
  // Set before the delay, so that a second reward or a press on RETRY in the meantime does
  // nothing.
  reviving_ = true;
  // Otherwise Update could still hide the button during the delay.
  timerRunning_ = false;
  SetActive(reviveTuts, false);
  if (LevelManager* level = screen::Level()) level->ResetTimeShowAd();
  const unsigned opening = opening_;
  engine::Handle<UiLose> self(this);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), REVIVE_DELAY, [self, opening] {
    UiLose* lose = self.Get();
    // The screen may have been closed or opened again during the delay, so all of this is tested
    // anew.
    if (!lose || lose->opening_ != opening || !lose->IsShow()) return;
    if (GameManager* game = screen::Game()) game->Revive();
    lose->Show(false);
  }).SetUpdate(true);
}

void UiLose::OnClickBtnRetry() {
  if (!IsShow() || reviving_) return;
  Show(false);
  screen::EndGameInterstitial("end_game_lose");
  if (GameManager* game = screen::Game()) game->LoadLevel();
  screen::ButtonSound();
}

}  // namespace hh
