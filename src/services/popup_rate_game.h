#pragma once
// The star-rating prompt: the player picks one to five stars; five stars go on to the store's
// in-app review (behind the waiting overlay, at most 15 s), fewer just close. Either way the
// prompt is marked as answered ("showRate") and never offered again. Its screen is drawn by the
// lobby's screen framework; this is its state and what its buttons do.

#include "core/singleton.h"

namespace hh {

class PopupRateGame : public Singleton<PopupRateGame> {
 public:
  static constexpr const char* SHOW_RATE_KEY = "showRate";
  static constexpr int MAX_STARS = 5;
  static constexpr float REVIEW_WAIT_LIMIT_SECONDS = 15;
  // The win screen offers the prompt from this display level up (above it, strictly).
  static constexpr int WIN_SCREEN_OFFER_ABOVE_LEVEL = 3;

  void OnAwake() override;
  void Start() override;
  void Update() override;

  void Show();
  void Hide();
  void OnClickStar(int index);
  void Confirm();

  // The rules that offer the prompt, for the screens that ask. The win screen: while it was not
  // offered and the display level is above 3, mark it offered and say to open it (0.5 s later).
  static bool OfferAfterWin(int displayLevel);
  // The end-game reward's progress step: a win that does not complete the reward, at a display
  // level from the remote "config_show_rate_game" up, marks the prompt offered without opening it.
  static void MarkOfferedOnRewardProgress(int displayLevel);
  static bool WasOffered();

  int star = 0;
  bool isShow = false;
  bool confirmVisible = false;
  bool noThanksVisible = false;
  bool isWaiting = false;  // the waiting overlay over the review flow
  // The sprite each star shows: 0 empty, 1 full.
  int starSprites[MAX_STARS] = {};

 private:
  void RunReview();
  void FinishReview(int error);

  float waitingSince_ = 0;
  unsigned review_ = 0;  // which review a late answer belongs to
};

}  // namespace hh
