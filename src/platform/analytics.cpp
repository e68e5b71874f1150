/*
 * Writes analytics as typed records to a log file and answers queries about what was recorded.
 * Events, user properties, session timeouts and ad revenue pass through Record, which drops them
 * while collection is off. User properties are also kept in a map, so the latest value can be read
 * without searching the log.
 */
#include "platform/analytics.h"

#include <cctype>

#include "engine/core/log.h"

namespace platform {

namespace {

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > Analytics::MAX_NAME_LENGTH) return false;
  // The cast matters: the character functions are undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

RecordLog::Record ParamsObject(const std::vector<AnalyticsParam>& params) {
  RecordLog::Record object = RecordLog::Record::object();
  for (const AnalyticsParam& p : params) {
    // The visitor stores each value under its own type, so numbers are not turned into text. If a
    // name occurs twice, the later value replaces the earlier one.
    std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
  }
  return object;
}

}  // namespace

Analytics::Analytics(const std::filesystem::path& file, const PlatformSettings& settings)
    : settings_(settings), log_(file) {}

void Analytics::CheckDependencies(std::function<void(bool)> done) {
  calls_.After(0, [this, done = std::move(done)] {
    // The setting is read when the deferred call runs, not when the check was requested.
    if (done) done(settings_.analyticsAvailable);
  });
}

void Analytics::SetCollectionEnabled(bool enabled) {
  if (enabled == collecting_) return;
  collecting_ = enabled;
  // Appended directly, since Record would drop the entry that turns collection off.
  log_.Append({{"type", "collection"}, {"enabled", enabled}});  // the switch itself is always recorded
}

void Analytics::SetSessionTimeout(float seconds) { Record({{"type", "session_timeout"}, {"seconds", seconds}}); }

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
  if (!IsValidName(name)) {
    engine::Log::Warning("Analytics: \"" + std::string(name) +
                         "\" is not a valid event name (a letter, then letters, digits or _, at most 40)");
  }
  RecordLog::Record fields = {{"type", "event"}, {"name", name}};
  // An event without parameters has no "params" key at all.
  if (!params.empty()) fields["params"] = ParamsObject(params);
  Record(std::move(fields));
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
  // Returning before the map is touched keeps UserProperty from reporting a value that was never
  // logged. Values set earlier stay readable after collection is switched off.
  if (!collecting_) return;  // dropped, as a disabled service drops it
  userProperties_[std::string(name)] = std::string(value);
  Record({{"type", "user_property"}, {"name", name}, {"value", value}});
}

void Analytics::ReportAdRevenue(const AdRevenueReport& report) {
  RecordLog::Record extra = RecordLog::Record::object();
  for (const auto& [key, value] : report.extra) extra[key] = value;
  Record({{"type", "ad_revenue"},
          {"network", report.network},
          {"mediation", report.mediation},
          {"revenue", report.revenue},
          {"currency", report.currency},
          {"extra", extra}});
}

void Analytics::Record(RecordLog::Record fields) {
  if (collecting_) log_.Append(fields);
}

std::vector<std::string> Analytics::EventNames() const {
  std::vector<std::string> names;
  for (const RecordLog::Record& r : log_.records()) {
    // The log mixes several record types, so the filter comes first; the empty defaults cover
    // records that lack a key.
    if (r.value("type", "") == "event") names.push_back(r.value("name", ""));
  }
  return names;
}

std::optional<std::string> Analytics::UserProperty(std::string_view name) const {
  const auto it = userProperties_.find(name);
  if (it == userProperties_.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
