/*
 * Turns reward statuses and upgraded stats into text; Upgrade("Speed") gives
 * "video_reward_upgrade_Speed".
 */
#include "services/ad_types.h"

namespace hh {

const char* RewardAdStatusName(RewardAdStatus status) {
  switch (status) {
    case RewardAdStatus::NoInternet: return "NoInternet";
    case RewardAdStatus::ShowVideoReward: return "ShowVideoReward";
    case RewardAdStatus::ShowInterstitialReward: return "ShowInterstitialReward";
    case RewardAdStatus::NoVideoNoInterstitialReward: return "NoVideoNoInterstitialReward";
  }
  // Reached only by a value outside the four cases, such as a bad cast.
  return "?";
}

std::string Placement::Upgrade(std::string_view statName) { return "video_reward_upgrade_" + std::string(statName); }

}  // namespace hh
