#include "platform/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// The service keeps every value as text: strings as they are, everything else as JSON.
std::string AsText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

struct FileRead {
  std::optional<RemoteConfig::Values> values;
  std::string error;
};

FileRead ReadValues(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {RemoteConfig::Values{}, {}};  // nothing published: the defaults serve
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return {std::nullopt, file.string() + " is not a JSON object"};
  RemoteConfig::Values values;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_null()) values[key] = AsText(value);
  }
  return {std::move(values), {}};
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

RemoteConfig::RemoteConfig(std::filesystem::path file, const PlatformSettings& settings)
    : file_(std::move(file)), settings_(settings) {}

void RemoteConfig::SetDefaults(Values defaults, std::function<void()> done) {
  defaults_ = std::move(defaults);
  calls_.After(0, [done = std::move(done)] {
    if (done) done();
  });
}

void RemoteConfig::Fetch(std::function<void(const FetchInfo&)> done) {
  lastFetch_.status = FetchStatus::Pending;
  calls_.After(settings_.remoteConfigDelaySeconds, [this, done = std::move(done)]() mutable { Complete(done); });
}

void RemoteConfig::Complete(std::function<void(const FetchInfo&)>& done) {
  lastFetch_ = FetchInfo{FetchStatus::Failure, {}, std::chrono::system_clock::now()};
  if (!settings_.network) {
    lastFetch_.failureReason = "no network";
  } else if (FileRead read = ReadValues(file_); read.values) {
    fetched_ = std::move(read.values);
    lastFetch_.status = FetchStatus::Success;
  } else {
    engine::Log::Problem("Remote config: " + read.error + "; the values in use stay");
    lastFetch_.failureReason = read.error;
  }
  if (done) done(lastFetch_);
}

bool RemoteConfig::Activate() {
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : active_) keys.push_back(key);
  for (const auto& [key, value] : defaults_) {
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
  return defaultValue;
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
  const std::optional<std::string> text = Text(key);
  return text ? ParseNumber<int>(*text).value_or(defaultValue) : defaultValue;
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  const std::optional<std::string> text = Text(key);
  const std::optional<float> value = text ? ParseNumber<float>(*text) : std::nullopt;
  return value && std::isfinite(*value) ? *value : defaultValue;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  return Text(key).value_or(std::string(defaultValue));
}

}  // namespace platform
