/*
 * Runs the press of a booster button from cooldown through payment to effect, plus the timed hint
 * that points at it. Apply starts the cooldown and calls Pay, which spends the free use or asks
 * for a rewarded video; both ways end in Give, which runs the subclass's GiveEffect and then
 * raises OnBoosterUsed. Each subclass supplies a static row of terms and an effect carried out
 * through characters, resources or the event broker. Init must run once the hint hand and video
 * icon exist, as it sets the state of both.
 */
#include "collectibles/booster_buttons.h"

#include <limits>
#include <string>
#include <vector>

#include "characters/character.h"
#include "collectibles/button_cooldown.h"
#include "collectibles/collector.h"
#include "core/event_broker.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/control_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "services/ad_manager.h"
#include "services/ad_types.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {

constexpr float INFINITE = std::numeric_limits<float>::infinity();

// An empty key or closed preferences read as not set.
bool Flag(std::string_view key) { return !key.empty() && engine::Prefs::IsOpen() && engine::Prefs::GetInt(key, 0) != 0; }

void SetFlag(std::string_view key) {
  if (!key.empty() && engine::Prefs::IsOpen()) engine::Prefs::SetInt(key, 1);
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

Character* Player() {
  LevelManager* level = LevelManager::Instance();
  return level ? level->Player() : nullptr;
}

Collector* PlayerCollector() {
  Character* player = Player();
  return player && player->collector ? player->collector.get() : nullptr;
}

void Say(const char* message) {
  if (UiController* ui = UiController::Instance()) ui->ShowPopupMessage(message);
}

EventBroker* Broker() { return EventBroker::Instance(); }

}  // namespace

// --- The shared rules -------------------------------------------------------------------------

void BoosterButton::Init() {
  const BoosterTerms& terms = Terms();
  if (terms.hintFlag.empty()) showSuggestion = false;
  // Rows without readsHintFlag, such as freeze, keep showSuggestion as it was, even if ClearHint
  // stored the flag earlier.
  if (terms.readsHintFlag) showSuggestion = !Flag(terms.hintFlag);
  SetActive(videoIcon, !IsFreeUseLeft());
  ResetHint();
}

bool BoosterButton::IsFreeUseLeft() const {
  const std::string_view flag = Terms().freeUseFlag;
  return !flag.empty() && !Flag(flag);
}

void BoosterButton::OnEnable() { ResetHint(); }

void BoosterButton::ResetHint() {
  SetActive(suggestHand, false);
  // The start value shifts only the first hint after a reset: freeze starts at 45 with a period of
  // 90, so the hand comes after 45 seconds; vision starts at -15 with a period of 45 and waits 60.
  current_time = Terms().hintStart;
}

// The hint clock runs while the controls are on the screen.
void BoosterButton::Update() {
  if (!showSuggestion) return;
  const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  if (canvas && !canvas->enabled()) return;
  current_time += engine::Time::deltaTime();
  const float period = Terms().hintPeriod;
  if (period <= 0 || current_time <= period) return;
  // Subtracting the period, not zeroing the clock, carries the overshoot into the next round:
  // 90.02 becomes 0.02.
  current_time -= period;
  SetActive(suggestHand, true);
}

void BoosterButton::ClearHint() {
  showSuggestion = false;
  SetActive(suggestHand, false);
  SetFlag(Terms().hintFlag);
}

void BoosterButton::Apply() {
  // The cooldown starts with the press, while a paid effect comes later from the video's callback.
  if (ButtonCooldown* rest = cooldown.Get()) rest->StartCooldown();
  Pay();
}

void BoosterButton::Pay() {
  if (IsFreeUseLeft()) {
    // Once this flag is stored IsFreeUseLeft turns false, so the next press goes to the video, and
    // the icon is shown to say so.
    SetFlag(Terms().freeUseFlag);
    Give();
    SetActive(videoIcon, true);
    return;
  }
  PayWithVideo();
}

void BoosterButton::PayWithVideo() {
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    Say(NO_VIDEO_MESSAGE);
    return;
  }
  // The reward may arrive after the button is gone, so the callback holds a handle, not this.
  engine::Handle<BoosterButton> self(this);
  const RewardAdStatus status = ads->ShowAdsReward(
      [self](int) {
        if (BoosterButton* booster = self.Get()) booster->Give();
      },
      Terms().placement, true);
  if (status == RewardAdStatus::NoInternet) Say(NO_INTERNET_MESSAGE);
  if (status == RewardAdStatus::NoVideoNoInterstitialReward) Say(NO_VIDEO_MESSAGE);
}

void BoosterButton::Give() {
  engine::Handle<BoosterButton> self(this);
  GiveEffect();
  // GiveEffect runs code that could remove this button, so the handle is checked before the object
  // is passed on.
  if (self) OnBoosterUsed.Invoke(*this);
}

void BoosterButton::RestartAdTimer() {
  if (LevelManager* level = LevelManager::Instance()) level->ResetTimeShowAd();
}

void BoosterButton::HideButton() { gameObject().SetActive(false); }

// --- Freeze -----------------------------------------------------------------------------------

const BoosterTerms& FreezeButton::Terms() const {
  static const BoosterTerms terms{engine::control::FREEZE, "BoosterFreeze", Placement::FREEZE, "BuffFreezeSuggestion",
                                  45, 90, false};
  return terms;
}

// Every living enemy of the player stands still for a while; the enemies stay shown after.
void FreezeButton::GiveEffect() {
  if (EventBroker* broker = Broker()) broker->OnShowEnemy.Invoke();
  LevelManager* level = LevelManager::Instance();
  Character* player = Player();
  if (!level || !player) return;
  // Remembers whom this use froze, so the timer releases only those; a character that joins later
  // is untouched.
  std::vector<engine::Handle<Character>> frozen;
  for (const auto& handle : level->characters) {
    Character* c = handle.Get();
    if (!c || !c->IsAlive || level->IsAlly(*c, *player)) continue;
    c->Freeze();
    frozen.push_back(handle);
  }
  ClearHint();
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), FREEZE_SECONDS, [frozen] {
    for (const auto& handle : frozen) {
      Character* c = handle.Get();
      // Those who died or were released in the meantime are passed over.
      if (c && c->IsAlive && c->IsFreeze) c->Unfreeze();
    }
  });
}

// --- Speed ------------------------------------------------------------------------------------

const BoosterTerms& SpeedButton::Terms() const {
  static const BoosterTerms terms{engine::control::SPEED, "BoosterSpeed", Placement::SPEED, "BuffSpeedSuggestion", 75,
                                  90, true};
  return terms;
}

// A second use within the effect replaces the first (stack limit 1) rather than adding to it.
void SpeedButton::GiveEffect() {
  if (Collector* collector = PlayerCollector()) {
    // The resource carries the speed value, its duration of 30 seconds and the stack limit.
    collector->AddResource({CollectibleType::Speed, BUFF_SPEED, EFFECT_SECONDS, 1});
  }
  if (UiController* ui = UiController::Instance()) ui->Show(Screen::SpeedBoosterFX, true);
  ClearHint();
  if (resetShowAd) RestartAdTimer();
}

// --- Vision -----------------------------------------------------------------------------------

const BoosterTerms& VisionButton::Terms() const {
  static const BoosterTerms terms{engine::control::VISION, "BoosterVision", Placement::VISION, "VisionSuggestion", -15,
                                  45, true};
  return terms;
}

void VisionButton::Start() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  engine::Handle<VisionButton> self(this);
  // The source is kept so that OnDestroy unsubscribes from the same manager that issued the token.
  levelEndSource_ = game;
  levelEndToken_ = game->OnLevelEnd.Subscribe([self](LevelResult) {
    if (VisionButton* button = self.Get()) button->OnLevelEnd();
  });
}

void VisionButton::OnDestroy() {
  // Unsubscribing waits for destruction, because GiveEffect deactivates the button and the level's
  // end must still reach it to hide the enemies again.
  if (GameManager* game = levelEndSource_.Get()) game->OnLevelEnd.Unsubscribe(levelEndToken_);
}

void VisionButton::Apply() {
  // Returning before the base call keeps a press during the effect from starting the cooldown or
  // costing a free use or a video.
  if (IsVisionActive) return;
  BoosterButton::Apply();
}

void VisionButton::GiveEffect() {
  IsVisionActive = true;
  if (EventBroker* broker = Broker()) broker->EmitShowEnemy();
  RestartAdTimer();
  HideButton();
  ClearHint();
}

void VisionButton::OnLevelEnd() {
  StopAllCoroutines();
  IsVisionActive = false;
  if (EventBroker* broker = Broker()) broker->EmitHideEnemy();
}

// --- Magazine ---------------------------------------------------------------------------------

const BoosterTerms& BuffMagazineButton::Terms() const {
  static const BoosterTerms terms{engine::control::BUFF_MAGAZINE, "BoosterMagazine", Placement::BUFF_MAGAZINE,
                                  "BuffMagazineSuggestion", 15, 90, true};
  return terms;
}

void BuffMagazineButton::GiveEffect() {
  if (EventBroker* broker = Broker()) broker->EmitUpgradeMagazineEvent();
  RestartAdTimer();
  ClearHint();
  HideButton();
}

// --- Invisibility -----------------------------------------------------------------------------

const BoosterTerms& InvisibleButton::Terms() const {
  // With both flags empty, Init turns the hint off and Pay always takes the video path.
  static const BoosterTerms terms{engine::control::INVISIBLE, "", Placement::INVISIBLE, "", 0, 0, false};
  return terms;
}

// Invisible, unkillable and unheard for the rest of the level.
void InvisibleButton::GiveEffect() {
  if (Collector* collector = PlayerCollector()) {
    collector->AddResource({CollectibleType::Invisible, 1, INFINITE, 1});
    collector->AddResource({CollectibleType::ReduceDetectRange, INFINITE, CollectibleResource::NEVER_EXPIRES, 1});
  }
  RestartAdTimer();
  HideButton();
}

}  // namespace hh
