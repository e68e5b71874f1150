/*
 * Serves tuning values from two maps of text, the activated values first and the defaults behind
 * them. A fetch takes one of three paths, the local file, the kept copy or HTTP, and they meet in
 * Succeed or Fail, which set the last fetch's state and then call back. Succeed parks the values
 * in fetched_; reads do not see them until Activate moves them over. The constructor is the
 * exception: it puts the kept copy straight into the active values.
 */
#include "platform/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "platform/http.h"
#include "engine/assets/json_reader.h"

namespace platform {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::system_clock;

// The service keeps every value as text: strings as they are, everything else as JSON.
std::string AsText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The key-value pairs of a document, or nothing with `error` set.
std::optional<RemoteConfig::Values> ReadDocument(std::string_view text, std::string_view source, std::string& error) {
  if (text.size() > RemoteConfig::MAX_DOCUMENT_BYTES) {
    error = std::string(source) + ": " + std::to_string(text.size()) + " bytes, more than a configuration may have";
    return std::nullopt;
  }
  const std::optional<Json> json = engine::ParseJson(text, source, error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    error = std::string(source) + " is not a JSON object of key to value";
    return std::nullopt;
  }
  RemoteConfig::Values values;
  for (const auto& [key, value] : json->items()) {
    // A null is left out, so the key falls through to its default.
    if (!value.is_null()) values[key] = AsText(value);
  }
  return values;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "12" gives 12, while "12px" stops before the end and an
  // empty text or an overflowing value fails.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

int64_t EpochSeconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string UtcText(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The copy an earlier fetch kept; an unreadable one counts as none.
struct KeptCopy {
  std::string url;
  int64_t fetchedAt = 0;
  RemoteConfig::Values values;
};

std::optional<KeptCopy> ReadKeptCopy() {
  if (!engine::Prefs::IsOpen() || !engine::Prefs::HasKey(RemoteConfig::CACHE_KEY)) return std::nullopt;
  std::string error;
  const std::optional<Json> parsed = engine::ParseJson(engine::Prefs::GetString(RemoteConfig::CACHE_KEY),
                                                       RemoteConfig::CACHE_KEY, error);
  // A parse failure becomes a null value here, so it takes the same way out as a wrong shape.
  const Json json = parsed.value_or(Json());
  if (!json.is_object() || !json.contains("values") || !json["values"].is_object()) {
    engine::Log::Problem(std::string("Remote config: the kept copy under ") + RemoteConfig::CACHE_KEY +
                         " is unreadable; it is ignored");
    return std::nullopt;
  }
  KeptCopy copy;
  copy.url = json["url"].is_string() ? json["url"].get<std::string>() : "";
  copy.fetchedAt = json["fetchedAt"].is_number_integer() ? json["fetchedAt"].get<int64_t>() : 0;
  for (const auto& [key, value] : json["values"].items()) {
    if (value.is_string()) copy.values[key] = value.get<std::string>();
  }
  return copy;
}

}  // namespace

RemoteConfig::RemoteConfig(std::filesystem::path file, const PlatformSettings& settings, Http* http)
    : file_(std::move(file)), settings_(settings), http_(http) {
  // Taken whatever its URL or age; those matter just for answering a fetch.
  if (std::optional<KeptCopy> kept = ReadKeptCopy()) active_ = std::move(kept->values);
}

void RemoteConfig::SetDefaults(Values defaults, std::function<void()> done) {
  defaults_ = std::move(defaults);
  calls_.After(0, [done = std::move(done)] {
    if (done) done();
  });
}

void RemoteConfig::Fetch(Done done, float cacheLifetimeSeconds) {
  lastFetch_.status = FetchStatus::Pending;
  const std::string& url = settings_.remoteConfigUrl;
  // `done` goes to AnswerFromCache by reference, which moves it out just when it answers; on false
  // it is intact for FetchUrl.
  if (url.empty()) {
    FetchFile(std::move(done));
  } else if (!AnswerFromCache(url, cacheLifetimeSeconds, done)) {
    FetchUrl(url, std::move(done));
  }
}

void RemoteConfig::FetchFile(Done done) {
  calls_.After(settings_.remoteConfigDelaySeconds, [this, done = std::move(done)]() mutable {
    // Tested after the delay, so a network switched off while the fetch waits still fails it.
    if (!settings_.network) return Fail("no network", done);
    std::ifstream in(file_, std::ios::binary);
    if (!in) return Succeed({}, done);  // nothing published: the defaults serve
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Values> values = ReadDocument(text.str(), file_.string(), error);
    if (!values) {
      engine::Log::Problem("Remote config: " + error + "; the values in use stay");
      return Fail(error, done);
    }
    Succeed(std::move(*values), done);
  });
}

void RemoteConfig::FetchUrl(const std::string& url, Done done) {
  if (!http_) {
    calls_.After(0, [this, done = std::move(done)]() mutable { Fail("no HTTP client to fetch with", done); });
    return;
  }
  // The HTTP client is not owned here and may answer after this object is gone. calls_ guards its
  // own closures but not this one, so the token is tested before `this` is touched.
  auto alive = std::weak_ptr<char>(alive_);
  http_->GetText(
      url,
      [this, alive, url, done = std::move(done)](const HttpTextResponse& response) mutable {
        if (!alive.lock()) return;
        // Tested before the general failure so the caller can tell throttling apart; a 429 at
        // 12:30:00 reports an end of 13:30:00 UTC.
        if (response.statusCode == 429) {
          return Fail("the server throttled the fetch", done, UtcText(Clock::now() + std::chrono::seconds(THROTTLE_SECONDS)));
        }
        if (!response.Succeeded()) return Fail(url + ": " + response.error, done);
        std::string error;
        std::optional<Values> values = ReadDocument(response.text, url, error);
        if (!values) {
          engine::Log::Problem("Remote config: " + error + "; the values in use stay");
          return Fail(error, done);
        }
        // Must come before Succeed, which moves the values away.
        KeepCopy(url, *values);
        Succeed(std::move(*values), done);
      },
      HttpRequestLimits{MAX_DOCUMENT_BYTES, TIMEOUT_MS});
}

bool RemoteConfig::AnswerFromCache(const std::string& url, float cacheLifetimeSeconds, Done& done) {
  if (cacheLifetimeSeconds <= 0) return false;
  std::optional<KeptCopy> kept = ReadKeptCopy();
  const int64_t age = EpochSeconds(Clock::now()) - (kept ? kept->fetchedAt : 0);
  // With a lifetime of 3600, a copy 600 seconds old answers and one exactly 3600 old does not. A
  // negative age means the clock was set back, and the copy is not used.
  if (!kept || kept->url != url || age < 0 || age >= cacheLifetimeSeconds) return false;
  // Deferred to a tween pass so `done` does not run while Fetch is still on the stack. The fetch
  // time reported is that of this answer, not of the original download.
  calls_.After(0, [this, values = std::move(kept->values), done = std::move(done)]() mutable {
    Succeed(std::move(values), done);
  });
  return true;
}

void RemoteConfig::KeepCopy(const std::string& url, const Values& values) {
  if (!engine::Prefs::IsOpen()) return;
  Json copy = {{"url", url}, {"fetchedAt", EpochSeconds(Clock::now())}, {"values", values}};
  // Invalid UTF-8 bytes are replaced, since dump would otherwise throw on them.
  engine::Prefs::SetString(CACHE_KEY, copy.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void RemoteConfig::Succeed(Values values, Done& done) {
  // State is set before the callback, so `done` may call Activate at once. Values fetched earlier
  // and not activated are replaced.
  fetched_ = std::move(values);
  lastFetch_ = FetchInfo{FetchStatus::Success, {}, std::nullopt, Clock::now()};
  if (done) done(lastFetch_);
}

void RemoteConfig::Fail(std::string reason, Done& done, std::optional<std::string> throttledUntil) {
  // fetched_ is left alone, so values from an earlier success can still be activated after a
  // failure.
  lastFetch_ = FetchInfo{FetchStatus::Failure, std::move(reason), std::move(throttledUntil), Clock::now()};
  if (done) done(lastFetch_);
}

bool RemoteConfig::Activate() {
  if (!fetched_) return false;
  // The whole map is replaced: a key the new document lacks falls back to its default.
  active_ = std::move(*fetched_);
  // A moved-from optional still holds a value; without the reset a second Activate would return
  // true and install the moved-from map.
  fetched_.reset();
  return true;
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : active_) keys.push_back(key);
  for (const auto& [key, value] : defaults_) {
    // Skips keys already listed: active {b} and defaults {a, b} give b, a, which the sort turns
    // into a, b.
    if (!active_.contains(key)) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::optional<std::string> RemoteConfig::Text(std::string_view key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
  const std::optional<std::string> text = Text(key);
  if (!text) return defaultValue;
  const std::string lower = Lower(*text);
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
  if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
  // Unrecognised text such as "maybe" gives the caller's default, not the one from SetDefaults.
  return defaultValue;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
  const std::optional<std::string> text = Text(key);
  // "3.5" and "3000000000" both give the default: one leaves text after the 3, the other overflows
  // a 32-bit int.
  return text ? ParseNumber<int>(*text).value_or(defaultValue) : defaultValue;
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  const std::optional<std::string> text = Text(key);
  const std::optional<float> value = text ? ParseNumber<float>(*text) : std::nullopt;
  // from_chars accepts "inf" and "nan", so those are turned away here.
  return value && std::isfinite(*value) ? *value : defaultValue;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  return Text(key).value_or(std::string(defaultValue));
}

}  // namespace platform
