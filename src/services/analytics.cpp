#include "services/analytics.h"

namespace hh {

std::vector<std::string>& Analytics::sent() {
  static std::vector<std::string> events;
  return events;
}

void Analytics::LogEvent(std::string_view name) { sent().emplace_back(name); }

}  // namespace hh
