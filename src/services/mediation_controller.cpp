/*
 * Passes the game's ad requests to the platform's ads service and its events back to AdManager's
 * handlers. Enabling the component subscribes to impressions and load failures; Init starts the
 * SDK with the stored consent, and its callback requests the first banner and interstitial. The
 * service is looked up afresh for each request, so without current services nothing is shown or
 * loaded. isInterBackup lasts from the request to the interstitial's close, where it decides
 * whether a reward is due.
 */
#include "services/mediation_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "platform/services.h"
#include "services/ad_manager.h"
#include "services/analytics.h"

namespace hh {

namespace {

// Null when no services are current, so callers test the result before using it.
platform::AdsService* Ads() { return platform::Services::HasCurrent() ? &platform::Services::Current().ads() : nullptr; }

// The returned undo keeps a reference to the event, so it may run only while the event's owner is
// alive.
template <class E, class F>
std::function<void()> Listen(E& event, F listener) {
  const engine::EventToken token = event.Subscribe(std::move(listener));
  return [&event, token] { event.Unsubscribe(token); };
}

}  // namespace

void MediationController::OnEnable() {
  if (platform::AdsService* ads = Ads()) Subscribe(*ads);
}

void MediationController::OnDisable() { Unsubscribe(); }

// The SDK's availability and impression events; the show outcomes come through each show's own
// callbacks.
void MediationController::Subscribe(platform::AdsService& ads) {
  // subscribedTo_ doubles as the subscribed flag; subscribing twice would handle each event twice.
  if (subscribedTo_) return;
  subscribedTo_ = &platform::Services::Current();
  unsubscribe_.push_back(Listen(ads.OnImpression, [](const platform::ImpressionData& impression) {
    if (!impression.adNetwork.empty()) AnalyticsRevenueAds::SendEvent(impression);
  }));
  // This listener holds a bare this, so it has to be removed in OnDisable, before the component
  // goes.
  unsubscribe_.push_back(Listen(ads.OnInterstitialLoadFailed, [this](const std::string& error) {
    engine::Log::Info("Ads: interstitial did not load (" + error + "); loading again");
    if (!AdManager::IsNoAds()) LoadInterstitial();
  }));
  unsubscribe_.push_back(Listen(ads.OnBannerLoadFailed, [this](const std::string& error) {
    engine::Log::Info("Ads: banner did not load (" + error + "); loading again");
    if (!AdManager::IsNoAds()) ShowBanner();
  }));
}

void MediationController::Unsubscribe() {
  // The undos refer to events inside the services they were made with; if those are gone or
  // replaced, the undos are dropped without being run.
  const bool servicesLive = platform::Services::HasCurrent() && &platform::Services::Current() == subscribedTo_;
  if (servicesLive) {
    for (auto& undo : unsubscribe_) undo();
  }
  unsubscribe_.clear();
  subscribedTo_ = nullptr;
}

void MediationController::Init() {
  platform::AdsService* ads = Ads();
  if (!ads) {
    engine::Log::Error("Ads: no ads service; the game runs without ads");
    return;
  }
  // Only a stored 1 counts as consent: unanswered (0) and declined (2) both pass false.
  const bool consent = engine::Prefs::GetInt("agreeGDPR", 0) == 1;
  // A handle instead of this, so an answer that comes after the component is destroyed is ignored.
  ads->Init(consent, [self = engine::Handle<MediationController>(this)] {
    if (MediationController* mediation = self.Get()) mediation->OnSdkInitialized();
  });
}

void MediationController::OnSdkInitialized() {
  if (AdManager::IsNoAds()) return;
  ShowBanner();
  LoadInterstitial();
}

bool MediationController::IsLoadInterstitial() {
  platform::AdsService* ads = Ads();
  return ads && ads->IsInterstitialReady();
}

void MediationController::LoadInterstitial() {
  if (platform::AdsService* ads = Ads()) ads->LoadInterstitial();
}

bool MediationController::IsLoadRewardedAd() {
  platform::AdsService* ads = Ads();
  return ads && ads->IsRewardedReady();
}

// The SDK loads its videos by itself; asking only hurries it along.
void MediationController::LoadRewardedAd() {
  if (platform::AdsService* ads = Ads()) ads->LoadRewarded();
}

// Each callback looks AdManager up when it fires, not when it is built, so a manager that has gone
// by then, or has no handler set, is passed over.
platform::AdShowCallbacks MediationController::ListenerCallbacks() {
  platform::AdShowCallbacks callbacks;
  callbacks.onShown = [] {
    if (AdManager* manager = AdManager::Instance(); manager && manager->onOpening) manager->onOpening();
  };
  callbacks.onRewarded = [](int amount) {
    if (AdManager* manager = AdManager::Instance(); manager && manager->onGetReward) manager->onGetReward(amount);
  };
  callbacks.onClosed = [] {
    if (AdManager* manager = AdManager::Instance(); manager && manager->onClosed) manager->onClosed();
  };
  callbacks.onFailed = [](const std::string& error) { engine::Log::Info("Ads: show failed (" + error + ")"); };
  return callbacks;
}

void MediationController::ShowRewardedAd(std::string_view placement) {
  platform::AdsService* ads = Ads();
  if (!ads || !ads->ShowRewarded(placement, ListenerCallbacks())) {
    engine::Log::Info("Ads: no rewarded video to show for " + std::string(placement));
  }
}

void MediationController::ShowInterstitial(std::string_view placement) {
  platform::AdsService* ads = Ads();
  platform::AdShowCallbacks callbacks = ListenerCallbacks();
  callbacks.onRewarded = nullptr;  // an interstitial's reward, if any, comes from its close
  // The listener's own close is moved into this one and runs last, so a backup reward reaches
  // onGetReward before onClosed is called.
  callbacks.onClosed = [self = engine::Handle<MediationController>(this), closed = std::move(callbacks.onClosed)] {
    if (MediationController* mediation = self.Get()) mediation->OnInterstitialClosed();
    closed();
  };
  callbacks.onFailed = [self = engine::Handle<MediationController>(this)](const std::string& error) {
    engine::Log::Info("Ads: interstitial show failed (" + error + ")");
    if (MediationController* mediation = self.Get()) mediation->isInterBackup = false;
  };
  if (!ads || !ads->ShowInterstitial(placement, std::move(callbacks))) {
    engine::Log::Info("Ads: no interstitial to show for " + std::string(placement));
    // The show did not start, so the flag is dropped; left set, it would make the next ordinary
    // interstitial pay a reward on closing.
    isInterBackup = false;
  }
}

void MediationController::OnInterstitialClosed() {
  if (!AdManager::IsNoAds()) LoadInterstitial();
  if (!isInterBackup) return;
  // Cleared before the handler runs, so one close pays once and a backup requested inside
  // onGetReward keeps its flag.
  isInterBackup = false;
  if (AdManager* manager = AdManager::Instance(); manager && manager->onGetReward) manager->onGetReward(1);
}

void MediationController::HideBanner() {
  if (platform::AdsService* ads = Ads()) ads->HideBanner();
}

void MediationController::ShowBanner() {
  if (platform::AdsService* ads = Ads()) ads->ShowBanner();
}

}  // namespace hh
