/*
 * Counts each request and passes it to the ads manager or the in-level count-down if one exists.
 * The counters rise before that check, so a run without either still records what was asked.
 */
#include "services/ads_manager.h"

#include <string>

#include "engine/core/log.h"
#include "services/ad_manager.h"
#include "services/inter_ingame.h"

namespace hh {

AdsManager& AdsManager::Instance() {
  static AdsManager manager;
  return manager;
}

bool AdsManager::ShowInterstitial(std::string_view placement, int adsId) {
  ++interstitialRequests;
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    engine::Log::Info("Interstitial '" + std::string(placement) + "': no ads manager in this run");
    return false;
  }
  // The number is cast straight to ShowType, so INTERSTITIAL here must stay equal to
  // ShowType::INTERSTITIAL, both 1.
  return ads->ShowInterstitial(placement, static_cast<ShowType>(adsId));
}

void AdsManager::ShowBanner(int bannerId) {
  ++bannerRequests;
  if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(bannerId);
}

void AdsManager::ShowInLevelCountdown() {
  ++inLevelCountdownRequests;
  if (InterIngame* countdown = InterIngame::Instance()) countdown->Show();
}

void AdsManager::CancelShowInter() {
  ++inLevelCancels;
  if (InterIngame* countdown = InterIngame::Instance()) countdown->CancelShowInter();
}

}  // namespace hh
