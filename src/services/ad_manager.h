#pragma once
// The one ads manager of the run: the game's only door to advertising. It offers rewarded
// videos (with a substitute interstitial when no video is ready), interstitials and the banner
// over the mediation on its first child object, and keeps the listeners of the current
// full-screen ad (one set at a time: every rewarded request replaces it).
//
// The player's remove-ads purchase is honoured here as well as by the callers: with it, no
// interstitial of its own accord and no banner are shown; rewarded videos stay, and so does the
// interstitial that stands in for a video the player asked for.

#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "services/ad_types.h"
#include "services/sdk_manager.h"

namespace engine {
class Engine;
}

namespace hh {

class IMediationManager;

class IAdsManager : public IService {
 public:
  virtual void RegisterInterstitialListener(std::function<void()> onOpened, std::function<void()> onClosed,
                                            std::function<void()> onLeavingApplication,
                                            std::function<void(int)> onGetReward) = 0;
  virtual bool ShowInterstitial(std::string_view placement, ShowType adsId) = 0;
  virtual bool ShowInterstitial(std::string_view placement, ShowType adsId, std::function<void()> onOpened,
                                std::function<void()> onClosed, std::function<void()> onLeavingApplication,
                                std::function<void(int)> onGetReward) = 0;
  virtual bool HideInterstitial(ShowType adsId) = 0;
  virtual bool IsInterstitialLoaded(ShowType adsId) = 0;
  virtual RewardAdStatus ShowAdsReward(std::function<void(int)> OnRewarded, std::string_view placement,
                                       bool isAutoLog) = 0;
  virtual void RegisterBannerListener(std::function<void()> onOpened, std::function<void()> onClosed,
                                      std::function<void()> onLeavingApplication) = 0;
  virtual bool ShowBanner(int bannerId) = 0;
  virtual bool HideBanner(int bannerId) = 0;
  virtual int GetBannerWidth() = 0;
  virtual int GetBannerHeight() = 0;
};

class AdManager : public engine::Component, public IAdsManager {
 public:
  // The manager with its mediation child, kept across scene loads (a second one goes at once).
  static AdManager& Create(engine::Engine& engine);
  static AdManager* Instance();
  // The player bought remove-ads.
  static bool IsNoAds();

  void Awake() override;
  void OnDestroy() override;

  // Starts the mediation (after the consent question is settled).
  void Init();
  // A rewarded video is available; when not, an interstitial is asked for as its stand-in.
  bool IsReady();

  void RegisterInterstitialListener(std::function<void()> onOpened, std::function<void()> onClosed,
                                    std::function<void()> onLeavingApplication,
                                    std::function<void(int)> onGetReward) override;
  bool ShowInterstitial(std::string_view placement, ShowType adsId) override;
  bool ShowInterstitial(std::string_view placement, ShowType adsId, std::function<void()> onOpened,
                        std::function<void()> onClosed, std::function<void()> onLeavingApplication,
                        std::function<void(int)> onGetReward) override;
  bool HideInterstitial(ShowType) override { return false; }
  bool IsInterstitialLoaded(ShowType adsId) override;
  RewardAdStatus ShowAdsReward(std::function<void(int)> OnRewarded, std::string_view placement,
                               bool isAutoLog) override;
  void RegisterBannerListener(std::function<void()>, std::function<void()>, std::function<void()>) override {}
  bool ShowBanner(int bannerId) override;
  bool HideBanner(int bannerId) override;
  int GetBannerWidth() override { return 1; }
  int GetBannerHeight() override { return 1; }

  IMediationManager* Mediation = nullptr;

  std::function<void()> onOpening;
  std::function<void()> onClosed;
  std::function<void()> onLeavingApplication;
  std::function<void(int)> onGetReward;

 private:
  static bool IsNetworkReachable();
  bool isDuplicate_ = false;
};

}  // namespace hh
