#pragma once
// The app-open advert: shown once as soon as the first one loads after start, and again whenever
// the game comes back to the foreground. Its three ad units are tried in order when a load
// fails. The player's remove-ads purchase turns it off.

#include <array>
#include <string>

namespace hh {

class AppOpenAdManager {
 public:
  static constexpr std::array<const char*, 3> AD_UNITS = {"app_open_high", "app_open_medium", "app_open_all"};

  static AppOpenAdManager& Instance();

  // Loads from the ad unit numbered `numberRequest`; with any other number nothing is loaded.
  void LoadAd();
  void ShowAdIfAvailable();

  bool IsAdLoaded() const;
  bool isShowingAd = false;
  int numberRequest = 0;
  bool isFirtShow = false;  // an app-open ad has been shown since start

  // A new run (tests).
  void Reset() { *this = AppOpenAdManager{}; }

 private:
  void OnLoaded(const std::string& error);
  void OnDismissed();
  void OnShowFailed();

  bool loading_ = false;
};

}  // namespace hh
