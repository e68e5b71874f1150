#pragma once
// The game's side of the ads mediation SDK: IMediationManager is what the ads manager needs of
// it; MediationController, its one implementation, drives the platform's ads service, keeps the
// reload rules (a closed or failed interstitial loads the next at once, a failed banner is
// loaded again) and reports every impression that names a network for its revenue.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "platform/ad_types.h"

namespace platform {
class AdsService;
class Services;
}

namespace hh {

class IMediationManager {
 public:
  virtual ~IMediationManager() = default;
  virtual void Init() = 0;
  virtual bool IsLoadInterstitial() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(std::string_view placement) = 0;
  virtual bool IsLoadRewardedAd() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual void ShowRewardedAd(std::string_view placement) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void SetInterBackup() = 0;
};

class MediationController : public engine::Component, public IMediationManager {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void Init() override;
  bool IsLoadInterstitial() override;
  void LoadInterstitial() override;
  void ShowInterstitial(std::string_view placement) override;
  bool IsLoadRewardedAd() override;
  void LoadRewardedAd() override;
  void ShowRewardedAd(std::string_view placement) override;
  void HideBanner() override;
  void ShowBanner() override;
  void SetInterBackup() override { isInterBackup = true; }

  // The interstitial now showing stands in for a rewarded video: closing it grants the reward.
  bool isInterBackup = false;

 private:
  void OnSdkInitialized();
  void OnInterstitialClosed();
  void Subscribe(platform::AdsService& ads);
  void Unsubscribe();
  platform::AdShowCallbacks ListenerCallbacks();

  // The SDK's events stay subscribed while this is enabled; the services they belong to are
  // remembered, so nothing is undone on services that are already gone.
  platform::Services* subscribedTo_ = nullptr;
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace hh
