/*
 * Passes rewarded-video requests to the ads manager and maps the failing statuses to player
 * messages. A retrying request is armed by Start and driven by Update, which sends the same
 * placement and callback again until the answer is something other than no video or time runs out.
 * Both endings leave through End.
 */
#include "progression/rewarded_video.h"

#include "engine/core/log.h"
#include "services/ad_manager.h"
#include "services/analytics.h"

namespace hh {

namespace {
void LogNoInternet() {
  Analytics::LogEvent("Monetize_reward_no_internet");
  Analytics::LogEvent("Monetize_interstitial_no_internet");
}

void LogNoVideo() {
  Analytics::LogEvent("Monetize_no_reward");
  Analytics::LogEvent("Monetize_no_reward_no_interstitial");
}
}  // namespace

RewardAdStatus ShowAdsReward(OnRewarded onRewarded, std::string_view placement, bool isAutoLog) {
  if (AdManager* ads = AdManager::Instance()) return ads->ShowAdsReward(std::move(onRewarded), placement, isAutoLog);
  engine::Log::Error("Rewarded video '" + std::string(placement) + "' asked for before the ads manager exists");
  return RewardAdStatus::NoVideoNoInterstitialReward;
}

std::optional<std::string> RewardStatusMessage(RewardAdStatus status) {
  switch (status) {
    case RewardAdStatus::NoInternet: return "No Internet!";
    case RewardAdStatus::NoVideoNoInterstitialReward: return "No Video!";
    default: return std::nullopt;
  }
}

void RetryingRewardRequest::Start(std::string placement, OnRewarded onRewarded) {
  placement_ = std::move(placement);
  onRewarded_ = std::move(onRewarded);
  running_ = true;
  elapsed_ = 0;
  sinceRequest_ = RETRY_SECONDS;  // the first request goes out on the first tick
}

std::optional<RewardAdStatus> RetryingRewardRequest::Update(float deltaTime) {
  if (!running_) return std::nullopt;
  // Tested before the time is added: with ticks of 0.25 s, requests go out on ticks 1, 3, 5 and 7,
  // and tick 9 gives up.
  if (elapsed_ >= GIVE_UP_SECONDS) {
    LogNoVideo();
    return End(RewardAdStatus::NoVideoNoInterstitialReward);
  }
  elapsed_ += deltaTime;
  sinceRequest_ += deltaTime;
  if (sinceRequest_ < RETRY_SECONDS) return std::nullopt;
  sinceRequest_ = 0;
  // The callback is copied, since a later try may need it again. Automatic logging is off so that
  // a failure is logged once at the end, not on each try.
  const RewardAdStatus status = ShowAdsReward(onRewarded_, placement_, false);
  if (status == RewardAdStatus::NoVideoNoInterstitialReward) return std::nullopt;
  if (status == RewardAdStatus::NoInternet) LogNoInternet();
  return End(status);
}

std::optional<RewardAdStatus> RetryingRewardRequest::End(RewardAdStatus status) {
  running_ = false;
  // ShowAdsReward received its own copy, so dropping this one does not cancel a reward still to
  // come.
  onRewarded_ = nullptr;
  return status;
}

}  // namespace hh
