#pragma once
// Remote configuration: tuning values the game reads by key with a default. Values are texts,
// as the service keeps them, converted on each read. Fetched values apply once activated.
// Completions arrive on the main thread.
//
// Where the values come from: with a URL in the settings ("remoteConfigUrl"), an HTTP GET of a
// JSON object of key to value, off the main thread, with a time-out and a size cap; without one,
// remote_config.json in the data dir after a simulated delay (local play and tests).
//
// Each document fetched over HTTP is kept in the preference store with its fetch time. A run
// starts by serving the copy kept by an earlier run (the values that run activated), so a server
// that is down, slow or talking nonsense leaves the last good values in force; a fetch within
// the cache lifetime of the kept copy is answered from it without asking the server. A server
// that answers 429 has throttled us: the fetch fails as throttled.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/main_thread.h"
#include "platform/platform_settings.h"

namespace platform {

class Http;

enum class FetchStatus { NoFetchYet, Pending, Success, Failure };

struct FetchInfo {
  FetchStatus status = FetchStatus::NoFetchYet;
  std::string failureReason;                  // for Failure
  std::optional<std::string> throttledUntil;  // for a Failure the server throttled, its end (UTC)
  std::chrono::system_clock::time_point fetchTime{};
};

class RemoteConfig {
 public:
  static constexpr const char* FILE_NAME = "remote_config.json";
  // The preference key of the document last fetched over HTTP: {"url", "fetchedAt", "values"}.
  static constexpr const char* CACHE_KEY = "RemoteConfigCache";
  static constexpr size_t MAX_DOCUMENT_BYTES = 256u << 10;
  static constexpr long TIMEOUT_MS = 10000;
  static constexpr int THROTTLE_SECONDS = 60 * 60;
  using Values = std::map<std::string, std::string, std::less<>>;

  // `http` may be null: then only the local file can be fetched. Reads the kept copy from the
  // preference store when it is open.
  RemoteConfig(std::filesystem::path file, const PlatformSettings& settings, Http* http = nullptr);

  // Values used for keys the service does not hold; `done` at the next frame.
  void SetDefaults(Values defaults, std::function<void()> done = {});
  // Starts a fetch (see above). Without network, on an HTTP error, a time-out, or a document
  // that is not a JSON object, the fetch fails (the last with a log line naming the source) and
  // the values in use stay. A copy fetched from the same URL less than `cacheLifetimeSeconds`
  // ago answers at once.
  void Fetch(std::function<void(const FetchInfo&)> done, float cacheLifetimeSeconds = 0);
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
  using Done = std::function<void(const FetchInfo&)>;

  std::optional<std::string> Text(std::string_view key) const;
  void FetchFile(Done done);
  void FetchUrl(const std::string& url, Done done);
  void Succeed(Values values, Done& done);
  void Fail(std::string reason, Done& done, std::optional<std::string> throttledUntil = std::nullopt);
  bool AnswerFromCache(const std::string& url, float cacheLifetimeSeconds, Done& done);
  void KeepCopy(const std::string& url, const Values& values);

  std::filesystem::path file_;
  const PlatformSettings& settings_;
  Http* http_;
  Values defaults_;
  Values active_;
  std::optional<Values> fetched_;  // fetched, not yet activated
  FetchInfo lastFetch_;
  MainThreadCalls calls_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // HTTP answers held weakly
};

}  // namespace platform
