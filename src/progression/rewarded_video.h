#pragma once
// Rewarded videos for the economy's watch-a-video buttons, asked of the game's ads manager. The
// request answers at once with a RewardAdStatus; the reward itself (amount > 0 when earned)
// arrives later, on the main thread, when the video (or the interstitial standing in for it)
// has played.
//
// Two ways to handle the answer: direct (tell the player "No Internet!" or "No Video!" at once)
// and retrying (the character shop, the wheel and the gift box ask again every half second for
// two seconds behind a waiting overlay before they give up).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace hh {

using OnRewarded = std::function<void(int amount)>;

// Asks the ads manager for a rewarded video under `placement` (NoVideoNoInterstitialReward, with
// a log line, when there is no ads manager). With `isAutoLog` the failures are logged to
// analytics.
RewardAdStatus ShowAdsReward(OnRewarded onRewarded, std::string_view placement, bool isAutoLog);

// The popup a status owes the player: "No Internet!", "No Video!", or nothing.
std::optional<std::string> RewardStatusMessage(RewardAdStatus status);

// One retrying request, ticked by its owner every frame; destroying the owner ends it. The
// first request goes out on the first tick; a request that finds no video is repeated every
// RETRY_SECONDS; a tick that begins GIVE_UP_SECONDS after the start with still no video gives up.
class RetryingRewardRequest {
 public:
  static constexpr float RETRY_SECONDS = 0.5f;
  static constexpr float GIVE_UP_SECONDS = 2.0f;

  void Start(std::string placement, OnRewarded onRewarded);
  // The final status on the tick the request ends (a video showing, no internet or no video);
  // nothing while it waits or when it is not running.
  std::optional<RewardAdStatus> Update(float deltaTime);
  // The waiting overlay shows exactly while this holds.
  bool IsWaiting() const { return running_; }

 private:
  std::optional<RewardAdStatus> End(RewardAdStatus status);

  std::string placement_;
  OnRewarded onRewarded_;
  bool running_ = false;
  float elapsed_ = 0;
  float sinceRequest_ = 0;
};

}  // namespace hh
