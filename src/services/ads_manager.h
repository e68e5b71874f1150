#pragma once
// The game's side of advertising: placements and policy over the platform's ads service.
// For now it answers that nothing is loaded, so the game flow's guards can be exercised; the
// full policy (rewarded videos, fallbacks, app-open ads) comes with the advertising work.

#include <string_view>

namespace hh {

class AdsManager {
 public:
  static constexpr int INTERSTITIAL = 1;
  static constexpr int BANNER = 1;

  static AdsManager& Instance();

  // True when an interstitial started showing.
  bool ShowInterstitial(std::string_view placement, int adsId);
  void ShowBanner(int bannerId);
  // The in-level interstitial's five-second count-down, and its cancellation.
  void ShowInLevelCountdown() { ++inLevelCountdownRequests; }
  void CancelShowInter() { ++inLevelCancels; }

  int interstitialRequests = 0;
  int bannerRequests = 0;
  int inLevelCountdownRequests = 0;
  int inLevelCancels = 0;
};

}  // namespace hh
