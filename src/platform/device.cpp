/*
 * Answers reachability, opens links and triggers vibration, all writing to a RecordLog held by
 * reference. Open and Vibrate record the request before trying the desktop opener or the hook, so
 * the log shows what was asked for, not what succeeded.
 */
#include "platform/device.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "platform/desktop_launcher.h"

namespace platform {

bool NetworkState::IsReachable() {
  const bool reachable = settings_.network;
  // lastAnswer_ starts empty and an empty optional differs from either bool, so the first answer
  // is recorded too.
  if (lastAnswer_ != reachable) {
    lastAnswer_ = reachable;
    log_.Append({{"service", "network"}, {"action", "reachability"}, {"reachable", reachable}});
  }
  return reachable;
}

bool IsWebLink(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      return true;
    }
  }
  return false;
}

void UrlOpener::Open(std::string_view url) {
  if (url.empty()) {
    engine::Log::Warning("Open URL: empty URL ignored");
    return;
  }
  opened_.emplace_back(url);
  log_.Append({{"service", "url"}, {"action", "open"}, {"url", url}});
  if (!desktop_) return;
  if (!IsWebLink(url)) {
    engine::Log::Warning("Open URL: only http and https links are opened on the desktop: " + std::string(url));
  } else if (DesktopLauncher::IsAvailable(DESKTOP_OPENER)) {
    DesktopLauncher::Launch({DESKTOP_OPENER, std::string(url)});
  }
}

void Vibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  requests_.push_back(milliseconds);
  log_.Append({{"service", "vibration"}, {"action", "vibrate"}, {"milliseconds", milliseconds}});
  if (hook_) hook_(milliseconds);
}

}  // namespace platform
