/*
 * Connects the three ad slots to the shared screen and turns their results into events. Rewarded
 * videos keep themselves stocked through Init, each show and a timed retry, while interstitials
 * and the banner load on request. Both full-screen formats go through Show, which uses up the slot
 * and reports the impression once the ad appears. The banner never takes the screen: it follows
 * two flags, one for being wanted and one for being visible.
 */
#include "platform/ads_service.h"

#include "engine/core/log.h"

namespace platform {

ImpressionData MakeImpression(const PlatformSettings& settings, AdFormat format, std::string adUnit,
                              std::string placement) {
  ImpressionData data;
  data.format = format;
  data.adNetwork = settings.adNetwork;
  data.adUnit = std::move(adUnit);
  data.instanceName = AdFormatName(format);
  data.placement = std::move(placement);
  data.country = settings.country;
  data.revenue = settings.impressionRevenueUsd;
  return data;
}

AdsService::AdsService(const PlatformSettings& settings, AdScreen& screen)
    : settings_(settings),
      screen_(screen),
      rewarded_(AdFormat::Rewarded, settings, [this](const std::string& e) { RewardedLoaded(e); }),
      interstitial_(AdFormat::Interstitial, settings,
                    [this](const std::string& e) {
                      if (e.empty()) {
                        OnInterstitialReady.Invoke();
                      } else {
                        OnInterstitialLoadFailed.Invoke(e);
                      }
                    }),
      banner_(AdFormat::Banner, settings, [this](const std::string& e) { BannerLoaded(e); }) {}

void AdsService::Init(bool consent, std::function<void()> onInitialized) {
  if (initialized_) return;
  consent_ = consent;
  calls_.After(0, [this, onInitialized = std::move(onInitialized)] {
    // Set before the callback runs, so onInitialized can already request an interstitial or the
    // banner.
    initialized_ = true;
    rewarded_.Load(REWARDED_UNIT);
    if (onInitialized) onInitialized();
  });
}

void AdsService::RewardedLoaded(const std::string& error) {
  if (error.empty()) {
    OnRewardedAvailabilityChanged.Invoke(true);
    return;
  }
  engine::Log::Info("Ads: rewarded video did not load (" + error + "); trying again shortly");
  // If LoadRewarded has started a load or filled the slot in the meantime, the slot ignores this
  // retry.
  calls_.After(REWARDED_RETRY_SECONDS, [this] { rewarded_.Load(REWARDED_UNIT); });
}

void AdsService::LoadRewarded() {
  if (initialized_) rewarded_.Load(REWARDED_UNIT);
}

bool AdsService::ShowRewarded(std::string_view placement, AdShowCallbacks callbacks) {
  if (!Show(rewarded_, placement, std::move(callbacks))) return false;
  OnRewardedAvailabilityChanged.Invoke(false);
  // Show has emptied the slot, so this load is accepted. That also holds when the show is about to
  // fail through onFailed.
  rewarded_.Load(REWARDED_UNIT);  // the network fetches the next video while this one plays
  return true;
}

void AdsService::LoadInterstitial() {
  if (!initialized_) {
    engine::Log::Warning("Ads: LoadInterstitial before Init is ignored");
    return;
  }
  interstitial_.Load(INTERSTITIAL_UNIT);
}

bool AdsService::ShowInterstitial(std::string_view placement, AdShowCallbacks callbacks) {
  return Show(interstitial_, placement, std::move(callbacks));
}

bool AdsService::Show(AdSlot& slot, std::string_view placement, AdShowCallbacks callbacks) {
  const std::string name(placement);
  if (!slot.IsReady() || screen_.IsShowing()) {
    engine::Log::Info(std::string("Ads: no ") + AdFormatName(slot.format()) + " to show for " + name);
    return false;
  }
  slot.Consume();
  // The network withdrew its inventory after the ad loaded: the show fails, as a real one does
  // when its creative has expired.
  if (!settings_.adsAvailable) {
    // The caller still gets true, because the ad was used up and the outcome arrives through
    // onFailed, not through the return value.
    calls_.After(0, [onFailed = std::move(callbacks.onFailed), error = "ad is no longer available"] {
      if (onFailed) onFailed(error);
    });
    return true;
  }
  // Built now and captured by value, since ShowRewarded starts the next load on the same slot
  // before onShown runs. Consume leaves the ad unit's name in place.
  const ImpressionData impression = MakeImpression(settings_, slot.format(), slot.adUnit(), name);
  // The caller's onShown runs first, then the impression is announced.
  callbacks.onShown = [this, impression, onShown = std::move(callbacks.onShown)] {
    if (onShown) onShown();
    OnImpression.Invoke(impression);
  };
  screen_.Present(slot.format(), name, settings_.adDurationSeconds, std::move(callbacks));
  return true;
}

void AdsService::ShowBanner() {
  if (!initialized_) {
    engine::Log::Warning("Ads: ShowBanner before Init is ignored");
    return;
  }
  // Set before loading, because BannerLoaded reads it to decide whether the filled banner goes up.
  bannerWanted_ = true;
  if (banner_.IsReady()) {
    PutUpBanner();
  } else {
    banner_.Load(BANNER_UNIT);
  }
}

void AdsService::HideBanner() {
  // A load still running is not cancelled; it finishes and the banner stays down. The slot is not
  // emptied, so a later ShowBanner can put a loaded banner up at once.
  bannerWanted_ = false;
  bannerVisible_ = false;
}

void AdsService::BannerLoaded(const std::string& error) {
  if (!error.empty()) {
    // Nothing retries a failed banner; the next ShowBanner starts a new load.
    OnBannerLoadFailed.Invoke(error);
    return;
  }
  OnBannerLoaded.Invoke();
  if (bannerWanted_) PutUpBanner();
}

void AdsService::PutUpBanner() {
  // Repeated ShowBanner calls report one impression; hiding the banner and showing it again
  // reports another.
  if (bannerVisible_) return;
  bannerVisible_ = true;
  OnImpression.Invoke(MakeImpression(settings_, AdFormat::Banner, BANNER_UNIT, "banner"));
}

}  // namespace platform
