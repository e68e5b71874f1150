#include "services/ads_manager.h"

#include <string>

#include "engine/core/log.h"

namespace hh {

AdsManager& AdsManager::Instance() {
  static AdsManager manager;
  return manager;
}

bool AdsManager::ShowInterstitial(std::string_view placement, int) {
  ++interstitialRequests;
  engine::Log::Info("Interstitial '" + std::string(placement) + "': nothing loaded");
  return false;
}

void AdsManager::ShowBanner(int) { ++bannerRequests; }

}  // namespace hh
