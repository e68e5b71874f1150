#pragma once
// The analytics service and the attribution service's ad-revenue call. The stand-in sends
// nothing anywhere: every event, user property and revenue report is appended as a JSON line to
// analytics.jsonl in the data dir and kept in memory.
//
//   {"at":"...","type":"event","name":"level_win_007","params":{"watch_video":"x"}}
//   {"at":"...","type":"user_property","name":"current_level","value":"7"}
//   {"at":"...","type":"ad_revenue","network":"house","mediation":"...","revenue":0.01,...}
//
// A real service batches and uploads, drops malformed events silently and counts sessions
// against the timeout; here a malformed event name is recorded with a warning so it shows up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/main_thread.h"
#include "platform/platform_settings.h"
#include "platform/record_log.h"

namespace platform {

using AnalyticsValue = std::variant<std::string, double, int64_t>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

// What the attribution service is told about one ad impression's revenue.
struct AdRevenueReport {
  std::string network;
  std::string mediation;
  double revenue = 0;
  std::string currency = "USD";
  std::vector<std::pair<std::string, std::string>> extra;  // in the order given
};

class Analytics {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  // The rules event names follow on the services the game reports to.
  static constexpr size_t MAX_NAME_LENGTH = 40;

  Analytics(const std::filesystem::path& file, const PlatformSettings& settings);

  // Whether the service's dependencies are present (the settings say); `done` at the next frame.
  void CheckDependencies(std::function<void(bool available)> done);

  // Collection is on from the start; while off, nothing is recorded.
  void SetCollectionEnabled(bool enabled);
  bool IsCollectionEnabled() const { return collecting_; }
  // After this much idle time a new visit is counted.
  void SetSessionTimeout(float seconds);

  void LogEvent(std::string_view name, std::vector<AnalyticsParam> params = {});
  void SetUserProperty(std::string_view name, std::string_view value);
  void ReportAdRevenue(const AdRevenueReport& report);

  // The records of this run, oldest first, and the event names alone.
  const std::deque<RecordLog::Record>& records() const { return log_.records(); }
  std::vector<std::string> EventNames() const;
  // The records whose `key` holds the text `value`, oldest first.
  std::deque<RecordLog::Record> Where(std::string_view key, std::string_view value) const { return log_.Where(key, value); }
  std::optional<std::string> UserProperty(std::string_view name) const;

 private:
  void Record(RecordLog::Record fields);

  const PlatformSettings& settings_;
  RecordLog log_;
  bool collecting_ = true;
  std::map<std::string, std::string, std::less<>> userProperties_;
  MainThreadCalls calls_;
};

}  // namespace platform
