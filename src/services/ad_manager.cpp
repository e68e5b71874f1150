#include "services/ad_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "platform/services.h"
#include "progression/player_data_manager.h"
#include "services/analytics.h"
#include "services/mediation_controller.h"

namespace hh {

namespace {

engine::Handle<AdManager> instance;

void LogIf(bool isAutoLog, std::initializer_list<const char*> events) {
  if (!isAutoLog) return;
  for (const char* event : events) Analytics::LogEventByName(event);
}

}  // namespace

// Calling it again returns the existing manager. The mediation object is created as the root's
// first child, which is where Init looks for it.
AdManager& AdManager::Create(engine::Engine& engine) {
  if (AdManager* existing = Instance()) return *existing;
  engine::GameObject& root = engine.CreateGameObject("AdManager");
  engine.DontDestroyOnLoad(root);
  engine::GameObject& child = engine.CreateGameObject("Mediation", &root.transform());
  child.AddComponent<MediationController>();
  return root.AddComponent<AdManager>();
}

AdManager* AdManager::Instance() { return instance.Get(); }

// The player data decides when it exists; before that the stored "NoAds" preference is read, and
// closed preferences count as not bought.
bool AdManager::IsNoAds() {
  if (const PlayerDataManager* data = PlayerDataManager::Instance()) return data->IsNoAds();
  return engine::Prefs::IsOpen() && engine::Prefs::GetInt("NoAds", 0) == 1;
}

bool AdManager::IsNetworkReachable() {
  return platform::Services::HasCurrent() && platform::Services::Current().network().IsReachable();
}

void AdManager::Awake() {
  if (instance && instance.Get() != this) {
    // OnDestroy reads this mark, so a duplicate going away leaves the first manager's registration
    // and instance alone.
    isDuplicate_ = true;
    gameObject().engine().Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject().engine().DontDestroyOnLoad(gameObject());
  SdkManager::Instance().RegisterService(ServiceType::ADVERTISEMENT, this);
}

void AdManager::OnDestroy() {
  if (isDuplicate_) return;
  SdkManager::Instance().UnregisterService(ServiceType::ADVERTISEMENT, this);
  if (instance == this) instance.Reset();
}

void AdManager::Init() {
  const auto& children = gameObject().transform().children();
  // A null result leaves the manager usable: ads are then reported as not ready and the banner is
  // refused.
  Mediation = children.empty() ? nullptr : children.front()->gameObject().GetComponent<MediationController>();
  if (!Mediation) {
    engine::Log::Error("Ads: the ads manager has no mediation on its first child; no ads this run");
    return;
  }
  Mediation->Init();
}

// Asking has a side effect: each call that finds no video also requests an interstitial load,
// which ShowAdsReward may fall back on.
bool AdManager::IsReady() {
  if (!Mediation) return false;
  if (Mediation->IsLoadRewardedAd()) return true;
  Mediation->LoadInterstitial();
  return false;
}

void AdManager::RegisterInterstitialListener(std::function<void()> opened, std::function<void()> closed,
                                             std::function<void()> leaving, std::function<void(int)> reward) {
  onOpening = std::move(opened);
  onClosed = std::move(closed);
  onLeavingApplication = std::move(leaving);
  onGetReward = std::move(reward);
}

bool AdManager::ShowInterstitial(std::string_view placement, ShowType adsId, std::function<void()> opened,
                                 std::function<void()> closed, std::function<void()> leaving,
                                 std::function<void(int)> reward) {
  IAdsManager* registered = SdkManager::Instance().Ads();
  if (!registered) registered = this;
  // The listeners are stored before the show is tried, so they replace the previous set even when
  // the show is then refused.
  registered->RegisterInterstitialListener(std::move(opened), std::move(closed), std::move(leaving), std::move(reward));
  return ShowInterstitial(placement, adsId);
}

// A miss starts loading that kind of ad, so a later call may succeed. Kinds without a case here
// are never loaded.
bool AdManager::IsInterstitialLoaded(ShowType adsId) {
  switch (adsId) {
    case ShowType::VIDEO_REWARD:
      if (Mediation && Mediation->IsLoadRewardedAd()) return true;
      if (Mediation) Mediation->LoadRewardedAd();
      return false;
    case ShowType::INTERSTITIAL:
      if (Mediation && Mediation->IsLoadInterstitial()) return true;
      if (Mediation) Mediation->LoadInterstitial();
      return false;
    case ShowType::NO_AD:
      // With no ad to wait for, the closed listener runs at once, inside this check, and true lets
      // the caller carry on.
      if (onClosed) onClosed();
      return true;
    default:
      return false;
  }
}

bool AdManager::ShowInterstitial(std::string_view placement, ShowType adsId) {
  const auto* mediation = dynamic_cast<MediationController*>(Mediation);
  const bool standsInForVideo = mediation && mediation->isInterBackup;
  if (adsId == ShowType::INTERSTITIAL && IsNoAds() && !standsInForVideo) {
    engine::Log::Info("Ads: remove-ads was bought; no interstitial for " + std::string(placement));
    return false;
  }
  if (!IsInterstitialLoaded(adsId)) {
    if (adsId == ShowType::INTERSTITIAL) Analytics::LogEventByName("Monetize_no_interstitial");
    return false;
  }
  // Mediation can't be null for these two kinds, because the loaded check returned true only
  // through it. NO_AD passes both lines and returns true with nothing shown.
  if (adsId == ShowType::VIDEO_REWARD) Mediation->ShowRewardedAd(placement);
  if (adsId == ShowType::INTERSTITIAL) Mediation->ShowInterstitial(placement);
  return true;
}

// The returned status tells which ad was chosen; the reward itself comes later through
// onGetReward. When the request is refused, the earlier reward listener stays in place.
RewardAdStatus AdManager::ShowAdsReward(std::function<void(int)> OnRewarded, std::string_view placement,
                                        bool isAutoLog) {
  if (!IsNetworkReachable()) {
    LogIf(isAutoLog, {"Monetize_reward_no_internet", "Monetize_interstitial_no_internet"});
    return RewardAdStatus::NoInternet;
  }
  const std::string name(placement);
  if (IsReady()) {
    // The callback outlives this call, so it captures its own copy of the placement name and not
    // the view. The events are logged when the reward arrives, not when the video starts.
    onGetReward = [name, OnRewarded](int amount) {
      Analytics::LogEventByName(name);
      Analytics::LogEventWatchVideo(name);
      if (OnRewarded) OnRewarded(amount);
    };
    ShowInterstitial(name, ShowType::VIDEO_REWARD);
    return RewardAdStatus::ShowVideoReward;
  }
  LogIf(isAutoLog, {"Monetize_no_reward"});
  if (!Mediation || !Mediation->IsLoadInterstitial()) {
    LogIf(isAutoLog, {"Monetize_no_interstitial", "Monetize_no_reward_no_interstitial"});
    return RewardAdStatus::NoVideoNoInterstitialReward;
  }
  Mediation->SetInterBackup();
  onGetReward = std::move(OnRewarded);
  ShowInterstitial(name, ShowType::INTERSTITIAL);
  return RewardAdStatus::ShowInterstitialReward;
}

bool AdManager::ShowBanner(int) {
  if (IsNoAds()) return false;
  if (!Mediation) {
    engine::Log::Error("Ads: no mediation to show the banner with");
    return false;
  }
  Mediation->ShowBanner();
  return true;
}

// There is no remove-ads check here, so a banner that is already up can still be taken down after
// the purchase.
bool AdManager::HideBanner(int) {
  if (Mediation) Mediation->HideBanner();
  return true;
}

}  // namespace hh
