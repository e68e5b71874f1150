#pragma once
// The calls the game flow and the level manager make today, handed on to the ads manager and the
// ad break count-down; they count what was asked, which the game flow's tests read. Callers move
// to AdManager and InterIngame directly, and then this goes.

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
  void ShowInLevelCountdown();
  void CancelShowInter();

  int interstitialRequests = 0;
  int bannerRequests = 0;
  int inLevelCountdownRequests = 0;
  int inLevelCancels = 0;
};

}  // namespace hh
