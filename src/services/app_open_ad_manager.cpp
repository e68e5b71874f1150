/*
 * Loads and shows app-open adverts through one static manager, as a cycle of callbacks. LoadAd
 * requests the unit at numberRequest; OnLoaded moves to the next unit on an error, or shows the
 * first advert. A closed or failed show starts again from unit 0, and loading_ allows one request
 * at a time.
 */
#include "services/app_open_ad_manager.h"

#include "engine/core/log.h"
#include "platform/services.h"
#include "services/ad_manager.h"

namespace hh {

namespace {

platform::AppOpenAdService* Service() {
  return platform::Services::HasCurrent() ? &platform::Services::Current().appOpenAds() : nullptr;
}

}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
  static AppOpenAdManager manager;
  return manager;
}

bool AppOpenAdManager::IsAdLoaded() const {
  const platform::AppOpenAdService* service = Service();
  return service && service->IsLoaded();
}

void AppOpenAdManager::LoadAd() {
  platform::AppOpenAdService* service = Service();
  if (!service || loading_ || numberRequest < 0 || numberRequest >= static_cast<int>(AD_UNITS.size())) return;
  // Set before Load, so a callback that runs inside the call can clear it; set afterwards, it
  // would stay true and block later loads.
  loading_ = true;
  service->Load(AD_UNITS[size_t(numberRequest)], [](const std::string& error) { Instance().OnLoaded(error); });
}

void AppOpenAdManager::OnLoaded(const std::string& error) {
  loading_ = false;
  if (!error.empty()) {
    engine::Log::Info("App-open ad: unit " + std::to_string(numberRequest) + " did not load (" + error + ")");
    // Failures go through units 0, 1 and 2 and stop at 3, which LoadAd refuses until numberRequest
    // is set back to 0.
    ++numberRequest;
    LoadAd();
    return;
  }
  if (!isFirtShow) ShowAdIfAvailable();
}

void AppOpenAdManager::ShowAdIfAvailable() {
  platform::AppOpenAdService* service = Service();
  if (!service || isShowingAd || AdManager::IsNoAds()) return;
  if (!service->IsLoaded()) {
    numberRequest = 0;
    LoadAd();
    return;
  }
  // Set even if the show then fails: OnShowFailed loads again, and OnLoaded would otherwise show
  // at once and could repeat the failure endlessly.
  isFirtShow = true;
  platform::AdShowCallbacks callbacks;
  callbacks.onShown = [] { Instance().isShowingAd = true; };
  callbacks.onClosed = [] { Instance().OnDismissed(); };
  callbacks.onFailed = [](const std::string& error) {
    engine::Log::Info("App-open ad: show failed (" + error + ")");
    Instance().OnShowFailed();
  };
  service->Show(std::move(callbacks));
}

void AppOpenAdManager::OnDismissed() {
  isShowingAd = false;
  numberRequest = 0;
  LoadAd();
}

void AppOpenAdManager::OnShowFailed() {
  numberRequest = 0;
  LoadAd();
}

}  // namespace hh
