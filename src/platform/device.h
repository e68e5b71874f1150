#pragma once
// Small device services, each recorded in platform_events.jsonl and kept in memory:
//   NetworkState - whether the internet is reachable (the settings' "network");
//   UrlOpener    - store pages and web links the game asks to open;
//   Vibration    - the vibrator.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_settings.h"
#include "platform/record_log.h"

namespace platform {

class NetworkState {
 public:
  NetworkState(const PlatformSettings& settings, RecordLog& log) : settings_(settings), log_(log) {}

  // Asked often (every few seconds, every rewarded request), so only a change of the answer is
  // recorded.
  bool IsReachable();

 private:
  const PlatformSettings& settings_;
  RecordLog& log_;
  std::optional<bool> lastAnswer_;
};

// Opening a URL hands it to the system. Every request is recorded; on the desktop a web link
// (http or https only: a link can come from a server) is also handed to the desktop's opener,
// as one argument, never through a shell.
class UrlOpener {
 public:
  static constexpr const char* DESKTOP_OPENER = "xdg-open";

  explicit UrlOpener(RecordLog& log) : log_(log) {}

  void SetDesktop(bool desktop) { desktop_ = desktop; }
  void Open(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  RecordLog& log_;
  std::vector<std::string> opened_;
  bool desktop_ = false;
};

// Whether `url` is an http or https link with something after the scheme.
bool IsWebLink(std::string_view url);

class Vibration {
 public:
  // What else happens on a vibration, e.g. a connected gamepad rumbles; set by the input layer.
  using Hook = std::function<void(int milliseconds)>;

  explicit Vibration(RecordLog& log) : log_(log) {}

  void Vibrate(int milliseconds);
  void SetHook(Hook hook) { hook_ = std::move(hook); }
  const std::vector<int>& requests() const { return requests_; }

 private:
  RecordLog& log_;
  Hook hook_;
  std::vector<int> requests_;
};

}  // namespace platform
