/*
 * Simulates the loading of one ad: Load moves the slot from empty to loading, and after the fill
 * delay the settings and a random draw decide between ready and empty.
 */
#include "platform/ad_slot.h"

namespace platform {

std::string AdSlot::FillError() const {
  if (!settings_.network) return "no network";
  bool formatAvailable = false;
  switch (format_) {
    case AdFormat::Interstitial: formatAvailable = settings_.interstitialAvailable; break;
    case AdFormat::Rewarded: formatAvailable = settings_.rewardedAvailable; break;
    case AdFormat::Banner: formatAvailable = settings_.bannerAvailable; break;
    case AdFormat::AppOpen: formatAvailable = settings_.appOpenAvailable; break;
  }
  if (!settings_.adsAvailable || !formatAvailable) return std::string("no fill for ") + AdFormatName(format_);
  return {};
}

bool AdSlot::DrawFill() {
  if (settings_.adFillRate >= 1) return true;
  // At a rate of 0.3 a draw of 0.25 fills and 0.3 does not; a rate of 0 never fills.
  return std::uniform_real_distribution<double>(0, 1)(fillDraws_) < settings_.adFillRate;
}

void AdSlot::Load(std::string adUnit) {
  if (state_ != State::Empty) return;
  state_ = State::Loading;
  adUnit_ = std::move(adUnit);
  calls_.After(settings_.adFillDelaySeconds, [this] {
    std::string error = FillError();
    // The draw comes second, so a load refused by the settings uses up no number of the sequence.
    if (error.empty() && !DrawFill()) error = std::string("no fill this time for ") + AdFormatName(format_);
    state_ = error.empty() ? State::Ready : State::Empty;
    if (onLoadDone_) onLoadDone_(error);
  });
}

}  // namespace platform
