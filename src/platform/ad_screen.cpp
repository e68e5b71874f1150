/*
 * Runs one full-screen ad at a time through deferred calls: Present takes the screen, the next
 * frame reports it shown and starts the countdown, Played grants the reward, and Close frees the
 * screen. Each show has a number that Present and Close both advance, so a deferred call left over
 * from an earlier show finds a different number and does nothing.
 */
#include "platform/ad_screen.h"

#include "engine/core/log.h"

namespace platform {

bool AdScreen::Present(AdFormat format, std::string placement, float durationSeconds, AdShowCallbacks callbacks) {
  if (showing_) {
    engine::Log::Warning("Ads: " + placement + " cannot show while another ad has the screen");
    return false;
  }
  showing_ = ShowingAd{format, std::move(placement), durationSeconds, durationSeconds, false};
  callbacks_ = std::move(callbacks);
  const unsigned show = ++show_;
  calls_.After(0, [this, show] {
    if (show != show_ || !showing_) return;  // closed before it was seen
    if (callbacks_.onShown) callbacks_.onShown();
    if (show != show_ || !showing_) return;  // the shown callback closed it
    calls_.Countdown(
        showing_->durationSeconds,
        [this, show](float remaining) {
          if (show == show_ && showing_) showing_->remainingSeconds = remaining;
        },
        [this, show] { Played(show); });
  });
  return true;
}

void AdScreen::Played(unsigned show) {
  if (show != show_ || !showing_) return;
  showing_->remainingSeconds = 0;
  if (showing_->format == AdFormat::Rewarded) {
    showing_->rewardEarned = true;
    if (callbacks_.onRewarded) callbacks_.onRewarded(1);
  }
  if (presentation_ == Presentation::AutoClose) Close();
}

void AdScreen::Close() {
  if (!showing_) return;
  showing_.reset();
  ++show_;  // a countdown still running belongs to the closed ad
  // The callback is moved out before callbacks_ is cleared, and runs when the screen has already
  // been released.
  calls_.After(0, [onClosed = std::move(callbacks_.onClosed)] {
    if (onClosed) onClosed();
  });
  callbacks_ = {};
}

}  // namespace platform
