/*
 * Runs the star-rating prompt from the offer to the end of the store review. The static methods
 * share one stored flag, which keeps the win screen from offering twice. Show opens the prompt, a
 * star click brings up the confirm control, and Confirm either closes the prompt or starts a
 * two-step review answered through callbacks. An answer, an error or the time-out all end that
 * review in FinishReview.
 */
#include "services/popup_rate_game.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "platform/services.h"
#include "presentation/sound_manager.h"
#include "services/vantor_remote_config.h"

namespace hh {

namespace {

void ButtonSound() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundButton();
}

}  // namespace

bool PopupRateGame::WasOffered() { return engine::Prefs::GetInt(SHOW_RATE_KEY, 0) != 0; }

bool PopupRateGame::OfferAfterWin(int displayLevel) {
  // The limit itself is excluded: level 3 gets no offer, level 4 does.
  if (WasOffered() || displayLevel <= WIN_SCREEN_OFFER_ABOVE_LEVEL) return false;
  engine::Prefs::SetInt(SHOW_RATE_KEY, 1);
  return true;
}

void PopupRateGame::MarkOfferedOnRewardProgress(int displayLevel) {
  if (!WasOffered() && displayLevel >= VantorRemoteConfig::ShowRateGame()) engine::Prefs::SetInt(SHOW_RATE_KEY, 1);
}

void PopupRateGame::OnAwake() {
  // Show may already have run by now, and then the prompt has to stay active.
  if (!isShow) gameObject().SetActive(false);
}

void PopupRateGame::Start() {
  star = 0;
  for (int& sprite : starSprites) sprite = 0;
}

void PopupRateGame::Show() {
  isShow = true;
  gameObject().SetActive(true);
  noThanksVisible = true;
  confirmVisible = false;
}

void PopupRateGame::Hide() {
  isShow = false;
  gameObject().SetActive(false);
  ButtonSound();
}

void PopupRateGame::OnClickStar(int index) {
  if (index < 1 || index > MAX_STARS) {
    engine::Log::Warning("Rate game: there is no star " + std::to_string(index));
    return;
  }
  star = index;
  // Stars count from 1 and sprites from 0, so a click on star 3 gives 1, 1, 1, 0, 0.
  for (int i = 0; i < MAX_STARS; ++i) starSprites[i] = i < index ? 1 : 0;
  ButtonSound();
  confirmVisible = true;
  noThanksVisible = false;
}

void PopupRateGame::Confirm() {
  // Stored before the branch, so a low rating or a failed review counts as answered too.
  engine::Prefs::SetInt(SHOW_RATE_KEY, 1);
  ButtonSound();
  if (star < MAX_STARS) {
    Hide();
    return;
  }
  RunReview();
}

void PopupRateGame::RunReview() {
  isWaiting = true;
  waitingSince_ = engine::Time::unscaledTime();
  if (!platform::Services::HasCurrent()) return FinishReview(-1);
  // Both callbacks carry this number and are dropped once it is out of date. If review 1 times
  // out, FinishReview moves the counter to 2 and a late answer for 1 no longer matches.
  const unsigned review = ++review_;
  engine::Handle<PopupRateGame> self(this);
  platform::InAppReview& store = platform::Services::Current().review();
  store.RequestReviewFlow([self, review, &store](int error) {
    PopupRateGame* popup = self.Get();
    if (!popup || popup->review_ != review) return;
    if (error != platform::InAppReview::NO_ERROR) return popup->FinishReview(error);
    store.LaunchReviewFlow([self, review](int launchError) {
      if (PopupRateGame* p = self.Get(); p && p->review_ == review) p->FinishReview(launchError);
    });
  });
}

void PopupRateGame::FinishReview(int error) {
  if (error != platform::InAppReview::NO_ERROR) engine::Log::Info("Rate game: the review ended with error " + std::to_string(error));
  ++review_;
  isWaiting = false;
  Hide();
}

// The waiting overlay gives up after its limit; a late answer then finds another review.
void PopupRateGame::Update() {
  // Unscaled time keeps the limit running while the time scale is 0.
  if (isWaiting && engine::Time::unscaledTime() - waitingSince_ >= REVIEW_WAIT_LIMIT_SECONDS) FinishReview(-1);
}

}  // namespace hh
