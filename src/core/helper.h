#pragma once
// Named constants the game shares (resource paths, preference keys, rewarded-video placements),
// the text forms of times and dates, and a few small helpers.
//
// Dates are stored as text in one form, written and read back here: local civil time as
// "YYYY-MM-DD HH:MM:SS". "Now" comes from a clock that tests can replace.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace hh {

class Helper {
 public:
  static constexpr const char* Path_Lucky_Wheel = "UI/LuckyWheel";
  static constexpr const char* Path_Shop_Skin = "UI/ShopCharacter";
  static constexpr const char* DragonTextureIndexes = "DragonTextureIndexes";
  static constexpr const char* CyclopsTextureIndexes = "CyclopsTextureIndexes";
  static constexpr const char* DataLevel = "DataLevel";
  static constexpr const char* DataMaxLevelReached = "DataMaxLevelReached";
  static constexpr const char* Stats = "Stats";
  static constexpr const char* DataTypeHat = "DataTypeHat";
  static constexpr const char* DataTypeSkin = "DataTypeSkin";
  static constexpr const char* DataTypePet = "DataTypePet";
  static constexpr const char* DataEquipHat = "DataEquipHat";
  static constexpr const char* DataEquipSkin = "DataEquipSkin";
  static constexpr const char* DataEquipPet = "DataEquipPet";
  static constexpr const char* DataNumberWatchVideo = "DataNumberWatchVideo";
  static constexpr const char* GOLD = "GOLD";
  static constexpr const char* KEY = "KEY";
  static constexpr const char* CurrentRewardEndGame = "CurrentRewardEndGame";
  static constexpr const char* ProcessReceiveEndGame = "ProcessReceiveEndGame";
  static constexpr const char* SoundSetting = "SoundSetting";
  static constexpr const char* MusicSetting = "MusicSetting";
  static constexpr const char* VibrateSetting = "VibrateSetting";
  static constexpr const char* video_shop_pet = "video_shop_pet";
  static constexpr const char* video_shop_skin = "video_shop_skin";
  static constexpr const char* video_shop_hat = "video_shop_hat";
  static constexpr const char* video_reward_end_game = "video_reward_end_game";
  static constexpr const char* video_reward_chest_key = "video_reward_chest_key";
  static constexpr const char* video_reward_lucky_wheel = "video_reward_lucky_wheel";
  static constexpr const char* video_reward_revive = "video_reward_revive";
  static constexpr const char* video_reward_x3_gold_end_game = "video_x3_gold_end_game";
  static constexpr const char* video_reward_choose_role = "video_reward_choose_role";
  static constexpr const char* video_reward_gift_box = "video_reward_gift_box";
  // "{0}" is the caller's part (FormatPlacement fills it).
  static constexpr const char* video_reward_upgrade = "video_reward_upgrade_{0}";
  static constexpr const char* video_vision = "video_vision";
  static constexpr const char* video_buff_magazine = "video_buff_magazine";
  static constexpr const char* video_speed = "video_speed";
  static constexpr const char* video_freeze = "video_freeze";

  // `pattern` with every "{0}" replaced by `value`.
  static std::string FormatPlacement(std::string_view pattern, std::string_view value);

  // "05:07", or "05M 07S" when isSpaceSpecial.
  static std::string FormatTime(int minute, int second, bool isSpaceSpecial);
  // "06:59", or "06H 59M" when isSpaceSpecial.
  static std::string FormatTimeIgnorSecond(int hour, int minute, bool isSpaceSpecial);

  // Uniform in [100, 249].
  static int GetRandomGoldReward();

  // Local civil time, to the second.
  using DateTime = std::chrono::local_seconds;
  using Clock = std::function<DateTime()>;
  static DateTime Now();
  // Replaces the clock Now() reads; an empty clock restores the system's.
  static void SetClock(Clock clock);
  static std::string FormatDateTime(DateTime time);
  // Nothing when `text` is not a date-time written by FormatDateTime.
  static std::optional<DateTime> ParseDateTime(std::string_view text);

  // True when `stringTimeCheck` is empty or unreadable, or when a whole day has passed between
  // the midnight that began its date and now. The second argument is not used.
  static bool CheckNewDay(std::string_view stringTimeCheck, bool isUnbiasedTime);

  static void SetLayerRecursively(engine::GameObject& object, int layer);

 private:
  static Clock& clock();
};

}  // namespace hh
