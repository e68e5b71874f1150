/*
 * Lays out the win screen, pays the gold once per opening and moves on to the next level. Build
 * creates the widgets, Init starts an opening with the gold won, and Update keeps the multiplier's
 * caption and the reward bar current. COLLECT pays in its own handler, while the multiplier pays
 * in OnRewardVideo, reached directly on the free levels and through a video on the others. Both
 * set paid_, which blocks a second payment, and end in CloseThenLoadNextLevel. Delayed steps
 * compare opening_ so that they do not act on a later opening.
 */
#include "ui/match/ui_win.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "progression/economy.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "services/popup_rate_game.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/economy_host.h"
#include "ui/match/force_bar.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using widgets::ButtonStyle;

constexpr Vector2 CENTRE{0.5f, 0.5f};
constexpr float BAR_WIDTH = 1000, BAR_HEIGHT = 84;
// One colour per segment, mirrored around the middle. The list has five entries, so a smaller
// SEGMENTS does not compile.
constexpr engine::ui::Color SEGMENT_COLORS[ForceBar::SEGMENTS] = {
    engine::ui::Color::FromRgba32(0x3B7FE0FF), engine::ui::Color::FromRgba32(0x3FBF6AFF),
    engine::ui::Color::FromRgba32(0xF2A93BFF), engine::ui::Color::FromRgba32(0x3FBF6AFF),
    engine::ui::Color::FromRgba32(0x3B7FE0FF)};

std::string Plus(int amount) { return "+" + std::to_string(amount); }

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

ForceBar& BuildForceBar(engine::GameObject& parent) {
  engine::GameObject& bar = widgets::Element(parent, "ForceBar", CENTRE, {0, 30}, {BAR_WIDTH, BAR_HEIGHT});
  ForceBar& force = bar.AddComponent<ForceBar>();
  // Five segments would be 200 wide each and placed at 0, 200, 400, 600 and 800; drawing them 194
  // wide leaves a gap of 6.
  const float segment = BAR_WIDTH / ForceBar::SEGMENTS;
  for (int i = 0; i < ForceBar::SEGMENTS; ++i) {
    engine::ui::Image& part = widgets::Panel(bar, "Segment" + std::to_string(i), {0, 0.5f},
                                             {static_cast<float>(i) * segment, 0}, {segment - 6, BAR_HEIGHT},
                                             SEGMENT_COLORS[i]);
    part.raycastTarget = false;
    // The captions come from the component's own values, so they match what the bar can pay.
    widgets::FillLabel(part.gameObject(), "Label", "x" + std::to_string(force.values[static_cast<size_t>(i)]),
                       theme::BODY_SIZE, theme::TEXT);
  }
  engine::GameObject& handle = widgets::Element(bar, "Handle", {0, 0.5f}, {0, 0}, {16, BAR_HEIGHT + 40});
  // With the pivot in the middle, a position of 0 or BAR_WIDTH puts the centre of the handle, not
  // its edge, on the end of the bar.
  engine::ui::RectOf(handle).pivot = {0.5f, 0.5f};
  handle.AddComponent<engine::ui::Image>().color = theme::TEXT;
  widgets::Picture(handle, "Tip", std::string(pictures::TRACKER_ARROW), {0.5f, 0}, {0, -30}, {44, 44}, theme::TEXT);
  force.handle = &engine::ui::RectOf(handle);
  force.MinPosition = 0;
  force.MaxPosition = BAR_WIDTH;
  return force;
}

}  // namespace

// The level strip stays up over the result, so the title sits below it.
void UiWin::Build() {
  engine::GameObject& root = gameObject();
  widgets::Fill(root, "Scrim").AddComponent<engine::ui::Image>().color = theme::SCRIM;
  engine::GameObject& fx = widgets::Element(root, "Fx", CENTRE, {0, 320}, {900, 200});
  for (int i = 0; i < 5; ++i) {
    // The stars stand at -380, -190, 0, 190 and 380. The odd ones are raised to 40, the others sit
    // at -20, and the middle one is larger.
    const float x = (static_cast<float>(i) - 2) * 190;
    widgets::Picture(fx, "Star" + std::to_string(i), std::string(pictures::STAR), CENTRE, {x, i % 2 ? 40.0f : -20.0f},
                     {i == 2 ? 150.0f : 100.0f, i == 2 ? 150.0f : 100.0f}, theme::GOLD);
  }
  objFx = &fx;
  widgets::Label(root, "Title", "VICTORY!", CENTRE, {0, 330}, {1400, 140}, theme::TITLE_SIZE * 1.4f, theme::TEXT);
  widgets::Picture(root, "Coin", std::string(pictures::COIN), CENTRE, {-100, 180}, {110, 110});
  // No handle is kept for this label: Init finds it by the name "Gold", so the two must agree. The
  // text here is replaced there.
  widgets::Label(root, "Gold", "+100", CENTRE, {120, 180}, {300, 110}, theme::TITLE_SIZE, theme::GOLD,
                 engine::ui::TextAnchor::MiddleLeft);
  txtCoinBonus = &widgets::Label(root, "Bonus", "", CENTRE, {0, 110}, {900, 50}, theme::SMALL_SIZE, theme::TEXT_DIM);
  forceBar = &BuildForceBar(root);

  engine::Handle<UiWin> self(this);
  // The caption is empty because Update writes the current winnings into it.
  engine::ui::Button& x3 = widgets::TextButton(root, "X3Coin", "", CENTRE, {0, -150}, {640, 150}, ButtonStyle::Video, [self] {
    if (UiWin* win = self.Get()) win->OnClickBtnX3Coin();
  });
  btnX3Coin = &x3;
  videoIconX3 = &widgets::Picture(x3.gameObject(), "Video", std::string(pictures::VIDEO), {0, 0.5f}, {40, 0}, {90, 90},
                                  theme::TEXT)
                     .gameObject();
  txtValue = widgets::CaptionOf(x3);
  txtValue->fontSize = theme::TITLE_SIZE;
  engine::GameObject& hand = widgets::Picture(x3.gameObject(), "Tut", std::string(pictures::HAND), {1, 0}, {60, -60},
                                              {150, 150})
                                 .gameObject();
  tutX3 = &hand;

  engine::ui::Button& collect = widgets::TextButton(root, "Collect", "COLLECT", CENTRE, {0, -310}, {520, 110},
                                                    ButtonStyle::Muted, [self] {
                                                      if (UiWin* win = self.Get()) win->OnClickBtnNoThank();
                                                    });
  btnCollectGold = &collect;
  txtCoin = widgets::CaptionOf(collect);

  widgets::Label(root, "NextReward", "NEXT REWARD", CENTRE, {-420, -450}, {360, 50}, theme::SMALL_SIZE, theme::TEXT_DIM,
                 engine::ui::TextAnchor::MiddleRight);
  rewardProgress = &widgets::Bar(root, "RewardProgress", CENTRE, {80, -450}, {560, 40}, theme::GOLD);
  rewardProgressText = &widgets::Label(root, "RewardPercent", "", CENTRE, {440, -450}, {160, 50}, theme::SMALL_SIZE,
                                       theme::TEXT, engine::ui::TextAnchor::MiddleLeft);
  defaultSelection = &x3.gameObject();
}

void UiWin::Init(int gold) {
  ++opening_;
  // Both payment paths refuse while paid_ is above 0, so each opening has to start from 0.
  paid_ = 0;
  _gold = gold;
  const LevelManager* level = screen::Level();
  // The multiplier used when there is no force bar, and the one shown in the bonus line: 100 gold
  // reads +300, or +500 on a special level. A multiplier payment later overwrites it with the
  // value the bar stopped on.
  ratioBonus = level && level->IsSpecialLevel() ? SPECIAL_LEVEL_RATIO : RATIO;

  engine::TweenManager& tweens = gameObject().engine().tweens();
  SetActive(objFx, false);
  const unsigned opening = opening_;
  engine::Handle<UiWin> self(this);
  tweens.DelayedCall(GetInstanceId(), FX_DELAY, [self, opening] {
    // Without the opening check, a delay left from an earlier opening could show the effect too
    // soon.
    if (UiWin* win = self.Get(); win && win->opening_ == opening) SetActive(win->objFx, true);
  }).SetUpdate(true);

  if (engine::ui::Text* t = txtCoin.Get()) t->text = "COLLECT " + std::to_string(gold);
  if (engine::ui::Text* t = txtCoinBonus.Get()) t->text = Plus(gold * ratioBonus);
  if (engine::ui::Text* t = engine::ui::FindUi<engine::ui::Text>(gameObject(), "Gold")) t->text = Plus(gold);
  if (engine::ui::Button* x3 = btnX3Coin.Get()) {
    // Undoes what the last payment did: the multiplier button was hidden or disabled, and COLLECT
    // disabled.
    x3->gameObject().SetActive(true);
    x3->SetInteractable(true);
  }
  if (engine::ui::Button* collect = btnCollectGold.Get()) collect->SetInteractable(true);
  if (ForceBar* bar = forceBar.Get()) bar->StartRunning();

  // True on display levels 1 and 2. The hand then takes the place of the video icon, and COLLECT
  // is hidden, which leaves the multiplier as the only button.
  const bool freeMultiplier = screen::DisplayLevel() < VIDEO_FROM_LEVEL;
  SetActive(tutX3, freeMultiplier);
  SetActive(videoIconX3, !freeMultiplier);
  if (engine::ui::Button* collect = btnCollectGold.Get()) collect->gameObject().SetActive(!freeMultiplier);
  TakeRewardStep();
}

void UiWin::TakeRewardStep() {
  const int displayLevel = screen::DisplayLevel();
  Economy* economy = EconomyHost::Get();
  PlayerDataManager* data = PlayerDataManager::Instance();
  bool rewardDue = false;
  if (economy && data) {
    // Has to come first, since the reward tested below is the one this call sets up for the level.
    economy->showRewards.SetupRewardEndGame(displayLevel);
    // Due only when the stored process is 0 and a reward was set up. Without an economy or player
    // data nothing is due.
    rewardDue = data->GetProcessReceiveRewardEndGame() == 0 && economy->showRewards.reward().has_value();
  }
  // The order matters: while a reward is due, OfferAfterWin is not even called.
  if (rewardDue || !PopupRateGame::OfferAfterWin(displayLevel)) return;
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), RATE_PROMPT_DELAY, [] {
    if (PopupRateGame* rate = PopupRateGame::Instance()) rate->Show();
  }).SetUpdate(true);
}

void UiWin::Update() {
  const ForceBar* bar = forceBar.Get();
  // The caption follows the sliding handle: with 50 gold over a segment worth 3 it reads +150.
  // OnRewardVideo reads the same GetValue, so the payment agrees with the caption once the handle
  // stands still.
  if (engine::ui::Text* t = txtValue.Get()) t->text = Plus((bar ? bar->GetValue() : ratioBonus) * _gold);
  if (const Economy* economy = EconomyHost::Get()) {
    if (engine::ui::Image* fill = rewardProgress.Get()) fill->fillAmount = economy->showRewards.fill();
    if (engine::ui::Text* t = rewardProgressText.Get()) t->text = economy->showRewards.PercentText();
  }
}

void UiWin::OnClickBtnNoThank() {
  engine::ui::Button* collect = btnCollectGold.Get();
  // With 0 gold won, paid_ stays 0 after a payment, so the state of the button is what stops a
  // second press.
  if (!IsShow() || paid_ > 0 || (collect && !collect->interactable())) return;
  if (Profile* profile = screen::PlayerProfile()) profile->AddGold(_gold, "end_game");
  paid_ = _gold;
  if (collect) collect->SetInteractable(false);
  if (engine::ui::Button* x3 = btnX3Coin.Get()) x3->SetInteractable(false);
  screen::RewardSound();
  // Passes on every level where Init leaves COLLECT visible, that is from 3 up.
  CloseThenLoadNextLevel(screen::DisplayLevel() > INTERSTITIAL_ABOVE_LEVEL);
}

void UiWin::OnClickBtnX3Coin() {
  screen::ButtonSound();
  if (!IsShow() || paid_ > 0) return;
  // Stopped before the video, so that the segment is settled when the reward arrives. If the video
  // does not pay, the handle stays where it is and another press asks again for the same segment.
  if (ForceBar* bar = forceBar.Get()) bar->StopRunning();
  if (screen::DisplayLevel() < VIDEO_FROM_LEVEL) {
    // The amount only says whether to pay; it does not multiply the gold.
    OnRewardVideo(1);
    screen::EndGameInterstitial("end_game_win");
    return;
  }
  const unsigned opening = opening_;
  engine::Handle<UiWin> self(this);
  screen::RequestVideo("video_x3_gold_end_game", [self, opening](int amount) {
    if (UiWin* win = self.Get(); win && win->opening_ == opening) win->OnRewardVideo(amount);
  });
}

// Only a video that paid, for the screen still showing, pays out, and only once.
void UiWin::OnRewardVideo(int amount) {
  if (amount <= 0 || !IsShow() || paid_ > 0) return;
  SetActive(tutX3, false);
  if (engine::ui::Button* x3 = btnX3Coin.Get()) x3->gameObject().SetActive(false);
  // COLLECT stays in view until the screen closes, so it is switched off here.
  if (engine::ui::Button* collect = btnCollectGold.Get()) collect->SetInteractable(false);
  const ForceBar* bar = forceBar.Get();
  ratioBonus = bar ? bar->GetValue() : ratioBonus;
  // The whole sum, not just the extra: 50 gold on a segment worth 3 pays 150.
  paid_ = _gold * ratioBonus;
  if (Profile* profile = screen::PlayerProfile()) profile->AddGold(paid_, "video_reward_end_game");
  screen::RewardSound();
  // No interstitial from here: the player has either watched a video or is on a free level, where
  // OnClickBtnX3Coin asks for one itself.
  CloseThenLoadNextLevel(false);
}

void UiWin::CloseThenLoadNextLevel(bool interstitial) {
  const unsigned opening = opening_;
  engine::Handle<UiWin> self(this);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), CLOSE_DELAY, [self, opening, interstitial] {
    UiWin* win = self.Get();
    // Only the opening that paid may close the screen and load a level, and only while it is still
    // showing.
    if (!win || win->opening_ != opening || !win->IsShow()) return;
    win->Show(false);
    if (interstitial) screen::EndGameInterstitial("end_game_win");
    if (GameManager* game = screen::Game()) game->LoadLevel();
  }).SetUpdate(true);
}

}  // namespace hh
