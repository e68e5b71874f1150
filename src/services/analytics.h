#pragma once
// The game's analytics events, handed to the platform's analytics service.

#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Analytics {
 public:
  static void LogEvent(std::string_view name);
  // The events of this run, oldest first (what tests and the headless summary read).
  static const std::vector<std::string>& SentEvents() { return sent(); }

 private:
  static std::vector<std::string>& sent();
};

}  // namespace hh
