#pragma once
// The game's remote tuning values: a static facade over the platform's remote configuration.
// Initialised and fetched once at start by GameService; every read names its default, used when
// the service is not ready, holds no such key, or holds a value that does not convert. Reads are
// not cached: a value activated later is seen by the next read.

#include <string>
#include <string_view>

namespace hh {

class VantorRemoteConfig {
 public:
  // Every key the game reads, with its default.
  static constexpr const char* LEVEL_START_SHOW_INTER_ADS = "config_level_start_show_inter_ads";
  static constexpr int LEVEL_START_SHOW_INTER_ADS_DEFAULT = 3;
  static constexpr const char* SHOW_RATE_GAME = "config_show_rate_game";
  static constexpr int SHOW_RATE_GAME_DEFAULT = 1000;
  static constexpr const char* NEXT_REWARD_END_GAME_USER_LOSE_IT = "next_reward_end_game_user_lose_it";
  static constexpr bool NEXT_REWARD_END_GAME_USER_LOSE_IT_DEFAULT = true;
  static constexpr const char* ENABLE_CUSTOM_NEXT_BOT = "config_enable_custom_next_bot";
  static constexpr bool ENABLE_CUSTOM_NEXT_BOT_DEFAULT = false;
  static constexpr const char* CHECK_INTERNET = "config_check_internet";
  static constexpr bool CHECK_INTERNET_DEFAULT = true;

  // Values younger than this are not fetched again.
  static constexpr float CACHE_LIFETIME_SECONDS = 3 * 60 * 60;

  // Once per run (a second call does nothing): hands the service an empty defaults map and
  // sets InitSuccess when it has taken it.
  static void Init();
  static void FetchData();
  static bool InitSuccess() { return state().initSuccess; }
  static bool IsInit() { return state().isInit; }

  static int GetIntConfig(std::string_view key, int defaultValue);
  static float GetFloatConfig(std::string_view key, float defaultValue);
  static bool GetBoolConfig(std::string_view key, bool defaultValue);
  static std::string GetStringConfig(std::string_view key, std::string_view defaultValue);

  // The keys above, read with their defaults.
  static int LevelStartShowInterAds() { return GetIntConfig(LEVEL_START_SHOW_INTER_ADS, LEVEL_START_SHOW_INTER_ADS_DEFAULT); }
  static int ShowRateGame() { return GetIntConfig(SHOW_RATE_GAME, SHOW_RATE_GAME_DEFAULT); }
  static bool NextRewardEndGameUserLoseIt() {
    return GetBoolConfig(NEXT_REWARD_END_GAME_USER_LOSE_IT, NEXT_REWARD_END_GAME_USER_LOSE_IT_DEFAULT);
  }
  static bool EnableCustomNextBot() { return GetBoolConfig(ENABLE_CUSTOM_NEXT_BOT, ENABLE_CUSTOM_NEXT_BOT_DEFAULT); }
  static bool CheckInternet() { return GetBoolConfig(CHECK_INTERNET, CHECK_INTERNET_DEFAULT); }

  // A new run (tests): not initialised, nothing read yet.
  static void Reset() { state() = {}; }

 private:
  struct State {
    bool isInit = false;
    bool initSuccess = false;
  };
  static State& state();
  static bool CanRead(std::string_view key);
};

}  // namespace hh
