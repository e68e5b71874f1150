#include "platform/device.h"

#include "engine/core/log.h"

namespace platform {

bool NetworkState::IsReachable() {
  const bool reachable = settings_.network;
  if (lastAnswer_ != reachable) {
    lastAnswer_ = reachable;
    log_.Append({{"service", "network"}, {"action", "reachability"}, {"reachable", reachable}});
  }
  return reachable;
}

void UrlOpener::Open(std::string_view url) {
  if (url.empty()) {
    engine::Log::Warning("Open URL: empty URL ignored");
    return;
  }
  opened_.emplace_back(url);
  log_.Append({{"service", "url"}, {"action", "open"}, {"url", url}});
}

void Vibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  requests_.push_back(milliseconds);
  log_.Append({{"service", "vibration"}, {"action", "vibrate"}, {"milliseconds", milliseconds}});
  if (hook_) hook_(milliseconds);
}

}  // namespace platform
