#pragma once
// The vocabulary of the game's advertising: what a rewarded request answered, which kind of
// full-screen ad a call means, the slots of the service registry, and every placement name the
// game shows an ad under (each is passed to the network and, for rewarded videos, reported).

#include <string>
#include <string_view>

#include "core/types.h"  // RewardAdStatus: what a rewarded request did

namespace hh {

// The kind of full-screen ad a call asks for (the `adsId` of the ads manager's calls).
enum class ShowType { NO_AD = 0, INTERSTITIAL = 1, VIDEO_REWARD = 2, BANNER = 3, INTERSTITIAL_REWARD = 4 };

enum class ServiceType {
  SDK_MANAGER = 0,
  ADVERTISEMENT = 1,
  BUBBLE_ADVERTISEMENT = 2,
  MORE_GAME = 3,
  AUTHENTICATION = 4,
  LEADERBOARD = 5,
  PAYMENT = 6,
  REMOTE_DATA = 7,
  PLAYER_DATA = 8,
  TRACKING = 9,
  LOCATION = 10,
};

const char* RewardAdStatusName(RewardAdStatus status);

// The messages a caller shows for a refused rewarded request.
inline constexpr const char* NO_INTERNET_MESSAGE = "No Internet!";
inline constexpr const char* NO_VIDEO_MESSAGE = "No Video!";

namespace Placement {
inline constexpr const char* REVIVE = "video_reward_revive";
inline constexpr const char* X3_GOLD_END_GAME = "video_x3_gold_end_game";
inline constexpr const char* END_GAME_REWARD = "video_reward_end_game";
inline constexpr const char* CHEST_KEY = "video_reward_chest_key";
inline constexpr const char* LUCKY_WHEEL = "video_reward_lucky_wheel";
inline constexpr const char* GIFT_BOX = "video_reward_gift_box";
inline constexpr const char* CHOOSE_ROLE = "video_reward_choose_role";
inline constexpr const char* SHOP_HAT = "video_shop_hat";
inline constexpr const char* SHOP_SKIN = "video_shop_skin";  // also the event shop's items
inline constexpr const char* SHOP_PET = "video_shop_pet";    // also the skills
inline constexpr const char* FREEZE = "video_freeze";
inline constexpr const char* SPEED = "video_speed";
inline constexpr const char* VISION = "video_vision";
inline constexpr const char* INVISIBLE = "video_invisible";
inline constexpr const char* BUFF_MAGAZINE = "video_buff_magazine";
inline constexpr const char* END_GAME_WIN = "end_game_win";
inline constexpr const char* END_GAME_LOSE = "end_game_lose";
inline constexpr const char* SHOW_IN_GAME = "show_in_game";

// "video_reward_upgrade_" + the stat's member name ("Speed", "AtkSpeed", "HP", "Damage", "Armor").
std::string Upgrade(std::string_view statName);
}  // namespace Placement

}  // namespace hh
