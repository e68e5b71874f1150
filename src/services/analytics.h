#pragma once
// The game's analytics: one call per event the game reports, handed to the platform's analytics
// service (which appends it to analytics.jsonl in the data dir; nothing leaves the machine).
//
// Every call does nothing until the services are up (GameService): an event raised before that
// is dropped, not queued, and a one-time event's flag is not written, so it can still be sent
// later. A run that never starts the services at all (a test of the game alone) has no consent
// to wait for: its events are only kept in memory, where SentEvents() shows them.

#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "platform/analytics.h"
#include "platform/ad_types.h"

namespace hh {

class Analytics {
 public:
  // The once-flags of the one-time events (preference keys).
  static constexpr const char* FIRST_USE_JOYSTICK = "first_use_joystik";
  static constexpr const char* COLLECT_KEY_THE_FIRST = "collect_key_the_first";
  static constexpr const char* COLLECT_KEY_THE_SECOND = "collect_key_the_second";
  static constexpr const char* COLLECT_RAIN_BOW_THE_SECOND = "collect_rain_bow_the_second";

  static void LogEventByName(std::string_view name) { LogEvent(name); }
  static void LogEvent(std::string_view name, std::vector<platform::AnalyticsParam> params = {});
  static void SetUserProperty(std::string_view key, std::string_view value);

  static void LogTapToPlay();
  static void LogFirstLogJoystick();
  static void LogEndGameWin(int lvl);
  static void LogEndGameLose(int lvl);
  static void LogLevelCollectKeyTheFirst(int lvl);
  static void LogLevelCollectKeyTheSecond(int lvl);
  static void LogLevelCollectRainBowTheFirst(int lvl);
  static void LogLevelCollectRainBowTheSecond(int lvl);
  static void LogEventWatchVideo(std::string_view name);
  // "choose_role_" + the role's member name: a role bought with a video in the role choice.
  static void LogChooseRole(Role role);

  // "level_win_007": the level as at least three digits.
  static std::string LevelEventName(std::string_view prefix, int lvl);

  // The events that passed the gate in this run, oldest first (tests and the headless summary).
  static const std::vector<std::string>& SentEvents() { return sent(); }

 private:
  static bool IsUp();
  static bool OnceFlagSet(const char* flag);
  static void SetOnceFlag(const char* flag);
  static std::vector<std::string>& sent();
};

// Turns the mediation's impression data into the analytics event "ad_impression_mediation" and
// the attribution service's revenue report.
class AnalyticsRevenueAds {
 public:
  static constexpr const char* MEDIATION_NAME = "mediation";

  // Impressions that name no ad network are not reported.
  static void SendEvent(const platform::ImpressionData& impressionData);
};

}  // namespace hh
