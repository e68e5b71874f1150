/*
 * Sends named game events through one gate, LogEvent, which drops them while analytics is off,
 * notes the name in memory and passes the event to the platform service when there is one. The
 * one-time events add a preference flag that is checked before sending and written after. Ad
 * impressions take two paths: an ordinary event through the same gate, and a revenue report given
 * directly to the service.
 */
#include "services/analytics.h"

#include <cstdio>

#include "engine/prefs/prefs.h"
#include "platform/services.h"
#include "services/game_service.h"

namespace hh {

namespace {

platform::Analytics* Service() {
  return platform::Services::HasCurrent() ? &platform::Services::Current().analytics() : nullptr;
}

}  // namespace

// A local static, so the list exists from its first use; it keeps event names only, without their
// parameters.
std::vector<std::string>& Analytics::sent() {
  static std::vector<std::string> events;
  return events;
}

// No GameService at all counts as up, which lets events reach the in-memory list; once one exists,
// its own switch decides.
bool Analytics::IsUp() {
  const GameService* service = GameService::Instance();
  return !service || service->IsAnalyticsOn();
}

void Analytics::LogEvent(std::string_view name, std::vector<platform::AnalyticsParam> params) {
  if (!IsUp()) return;
  sent().emplace_back(name);
  // Without a GameService the event stops at the memory list, even if a platform service is
  // present.
  if (GameService::Instance() && Service()) Service()->LogEvent(name, std::move(params));
}

void Analytics::SetUserProperty(std::string_view key, std::string_view value) {
  // Unlike an event, a property leaves no trace in memory when it can't be sent.
  if (IsUp() && GameService::Instance() && Service()) Service()->SetUserProperty(key, value);
}

bool Analytics::OnceFlagSet(const char* flag) { return engine::Prefs::GetInt(flag, 0) != 0; }

// A flag is only written once the event really went out.
void Analytics::SetOnceFlag(const char* flag) {
  if (IsUp()) engine::Prefs::SetInt(flag, 1);
}

std::string Analytics::LevelEventName(std::string_view prefix, int lvl) {
  char digits[16];
  // Three digits is a minimum, not a limit: 7 gives "007" and 1234 stays "1234". Sixteen
  // characters hold any 32-bit int.
  std::snprintf(digits, sizeof digits, "%03d", lvl);
  return std::string(prefix) + digits;
}

void Analytics::LogTapToPlay() { LogEvent("tap_to_play"); }

void Analytics::LogFirstLogJoystick() {
  // Check, send, then mark: the event and the flag pass the same gate, so a dropped event stays
  // unmarked and is tried again next time.
  if (OnceFlagSet(FIRST_USE_JOYSTICK)) return;
  LogEvent(FIRST_USE_JOYSTICK);
  SetOnceFlag(FIRST_USE_JOYSTICK);
}

void Analytics::LogEndGameWin(int lvl) { LogEvent(LevelEventName("level_win_", lvl)); }
void Analytics::LogEndGameLose(int lvl) { LogEvent(LevelEventName("level_lose_", lvl)); }

void Analytics::LogLevelCollectKeyTheFirst(int lvl) {
  if (OnceFlagSet(COLLECT_KEY_THE_FIRST)) return;
  LogEvent("collect_key_first_lvl_" + std::to_string(lvl));
  SetOnceFlag(COLLECT_KEY_THE_FIRST);
}

void Analytics::LogLevelCollectKeyTheSecond(int lvl) {
  // Needs the first flag, which a rainbow pickup may also have set, so the first key after a
  // rainbow can be reported as the second.
  if (!OnceFlagSet(COLLECT_KEY_THE_FIRST) || OnceFlagSet(COLLECT_KEY_THE_SECOND)) return;
  LogEvent("collect_key_second_lvl_" + std::to_string(lvl));
  SetOnceFlag(COLLECT_KEY_THE_SECOND);
}

// The rainbow's first pickup shares the key's first flag: whichever comes first in an install
// is the one reported.
void Analytics::LogLevelCollectRainBowTheFirst(int lvl) {
  if (OnceFlagSet(COLLECT_KEY_THE_FIRST)) return;
  LogEvent("collect_rain_bow_first_lvl_" + std::to_string(lvl));
  SetOnceFlag(COLLECT_KEY_THE_FIRST);
}

void Analytics::LogLevelCollectRainBowTheSecond(int lvl) {
  // This has its own flag, so a second key and a second rainbow can both be reported in one
  // install.
  if (!OnceFlagSet(COLLECT_KEY_THE_FIRST) || OnceFlagSet(COLLECT_RAIN_BOW_THE_SECOND)) return;
  LogEvent("collect_rain_bow_second_lvl_" + std::to_string(lvl));
  SetOnceFlag(COLLECT_RAIN_BOW_THE_SECOND);
}

void Analytics::LogEventWatchVideo(std::string_view name) {
  LogEvent("event_watch_video", {{"watch_video", std::string(name)}});
}

void Analytics::LogChooseRole(Role role) { LogEvent(std::string("choose_role_") + RoleName(role)); }

void AnalyticsRevenueAds::SendEvent(const platform::ImpressionData& impression) {
  if (impression.adNetwork.empty()) return;
  // An impression without a revenue figure is still reported, with 0.
  const double revenue = impression.revenue.value_or(0);
  Analytics::LogEvent("ad_impression_mediation", {
                                                     {"ad_platform", std::string(MEDIATION_NAME)},
                                                     {"ad_source", impression.adNetwork},
                                                     {"ad_unit_name", impression.adUnit},
                                                     {"currency", std::string("USD")},
                                                     {"value", revenue},
                                                     {"placement", impression.placement},
                                                     {"country_code", impression.country},
                                                     {"ad_format", impression.instanceName},
                                                 });
  const GameService* service = GameService::Instance();
  // The report bypasses LogEvent, so the gate is repeated here, and more strictly: without a
  // GameService nothing is reported, while the event above is still kept in memory.
  if (!service || !service->IsAnalyticsOn() || !Service()) return;
  platform::AdRevenueReport report;
  report.network = impression.adNetwork;
  report.mediation = MEDIATION_NAME;
  report.revenue = revenue;
  report.extra = {{"country", impression.country},
                  {"ad_unit", impression.adUnit},
                  {"ad_type", impression.instanceName},
                  {"placement", impression.placement},
                  {"ecpm_payload", impression.encryptedCpm}};
  Service()->ReportAdRevenue(report);
}

}  // namespace hh
