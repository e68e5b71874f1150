#include "services/analytics.h"

#include "platform/services.h"

namespace hh {

std::vector<std::string>& Analytics::sent() {
  static std::vector<std::string> events;
  return events;
}

void Analytics::LogEvent(std::string_view name) {
  sent().emplace_back(name);
  if (platform::Services::HasCurrent()) platform::Services::Current().analytics().LogEvent(name);
}

}  // namespace hh
