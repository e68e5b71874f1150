#pragma once
// Remote configuration: tuning values the game reads by key with a default. Values are texts,
// as the service keeps them, converted on each read. A fetch reads remote_config.json in the data
// dir (a JSON object of key to value) after a simulated delay; fetched values apply once
// activated. Completions arrive on the main thread.
//
// A real service also caches fetched values for a lifetime, throttles frequent fetches and
// serves the values activated in an earlier run until the new ones are activated; the file is
// local, so each fetch here reads it afresh and a run starts from the defaults.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/main_thread.h"
#include "platform/platform_settings.h"

namespace platform {

enum class FetchStatus { NoFetchYet, Pending, Success, Failure };

struct FetchInfo {
  FetchStatus status = FetchStatus::NoFetchYet;
  std::string failureReason;  // for Failure
  std::chrono::system_clock::time_point fetchTime{};
};

class RemoteConfig {
 public:
  static constexpr const char* FILE_NAME = "remote_config.json";
  using Values = std::map<std::string, std::string, std::less<>>;

  RemoteConfig(std::filesystem::path file, const PlatformSettings& settings);

  // Values used for keys the service does not hold; `done` at the next frame.
  void SetDefaults(Values defaults, std::function<void()> done = {});
  // Reads the file after the configured delay. Without network, or when the file is not a JSON
  // object, the fetch fails (the latter with a log line) and the values in use stay.
  void Fetch(std::function<void(const FetchInfo&)> done);
  // Makes the last fetched values the ones read; false when there was nothing new to activate.
  bool Activate();
  const FetchInfo& LastFetch() const { return lastFetch_; }

  // Activated keys and default keys, sorted.
  std::vector<std::string> Keys() const;
  bool HasKey(std::string_view key) const { return Text(key).has_value(); }

  // Reads fall back to `defaultValue` when the key is unknown or its text does not convert:
  // ints are whole decimal numbers, floats any number, bools true/false (also 1/0, yes/no, on/off).
  bool GetBool(std::string_view key, bool defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

 private:
  std::optional<std::string> Text(std::string_view key) const;
  void Complete(std::function<void(const FetchInfo&)>& done);

  std::filesystem::path file_;
  const PlatformSettings& settings_;
  Values defaults_;
  Values active_;
  std::optional<Values> fetched_;  // fetched, not yet activated
  FetchInfo lastFetch_;
  MainThreadCalls calls_;
};

}  // namespace platform
