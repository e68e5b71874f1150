#pragma once
// The ads mediation of the phone, as the game sees it: rewarded videos, interstitials and a
// banner. Rewarded videos load by themselves once the service is initialised (and again after
// each show, or a while after a failed load); interstitials and the banner load when asked.
// Every callback and event arrives on the main thread.
//
// A real mediation SDK would also pick among several networks per request, refresh the banner
// every half minute and track consent per network; the game relies on none of that.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "platform/ad_screen.h"
#include "platform/ad_slot.h"
#include "platform/ad_types.h"
#include "platform/main_thread.h"
#include "platform/platform_settings.h"

namespace platform {

class AdsService {
 public:
  // The ad units the game initialises the mediation with.
  static constexpr const char* REWARDED_UNIT = "rewardedvideo";
  static constexpr const char* INTERSTITIAL_UNIT = "interstitial";
  static constexpr const char* BANNER_UNIT = "banner";
  // A failed rewarded load is retried after this long.
  static constexpr float REWARDED_RETRY_SECONDS = 5;

  AdsService(const PlatformSettings& settings, AdScreen& screen);

  // Starts the mediation with the player's consent answer; `onInitialized` at the next frame.
  // Loads and shows before that are refused.
  void Init(bool consent, std::function<void()> onInitialized = {});
  bool IsInitialized() const { return initialized_; }
  bool consent() const { return consent_; }

  bool IsRewardedReady() const { return rewarded_.IsReady(); }
  // Videos load by themselves; this only hurries a load along (ignored while one runs or a
  // video is held, and before Init).
  void LoadRewarded();
  // Shows the loaded rewarded video under `placement`. False, with no callback, when none is
  // loaded or another ad has the screen; otherwise the callbacks follow.
  bool ShowRewarded(std::string_view placement, AdShowCallbacks callbacks);

  bool IsInterstitialReady() const { return interstitial_.IsReady(); }
  void LoadInterstitial();
  bool ShowInterstitial(std::string_view placement, AdShowCallbacks callbacks);

  // The standard banner at the top of the screen: ShowBanner loads it when needed and keeps it
  // up once filled; HideBanner takes it down (it stays loaded).
  void ShowBanner();
  void HideBanner();
  bool IsBannerLoaded() const { return banner_.IsReady(); }
  bool IsBannerVisible() const { return bannerVisible_; }

  // SDK events.
  engine::Event<bool> OnRewardedAvailabilityChanged;
  engine::Event<> OnInterstitialReady;
  engine::Event<const std::string&> OnInterstitialLoadFailed;
  engine::Event<> OnBannerLoaded;
  engine::Event<const std::string&> OnBannerLoadFailed;
  engine::Event<const ImpressionData&> OnImpression;

 private:
  bool Show(AdSlot& slot, std::string_view placement, AdShowCallbacks callbacks);
  void RewardedLoaded(const std::string& error);
  void BannerLoaded(const std::string& error);
  void PutUpBanner();

  const PlatformSettings& settings_;
  AdScreen& screen_;
  AdSlot rewarded_;
  AdSlot interstitial_;
  AdSlot banner_;
  bool initialized_ = false;
  bool consent_ = false;
  bool bannerWanted_ = false;
  bool bannerVisible_ = false;
  MainThreadCalls calls_;
};

// The impression a stand-in ad reports: the configured network, country and revenue.
ImpressionData MakeImpression(const PlatformSettings& settings, AdFormat format, std::string adUnit,
                              std::string placement);

}  // namespace platform
