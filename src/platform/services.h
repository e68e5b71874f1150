#pragma once
// The phone's services for one run, made by the boot code over the data dir and reached by the
// game through Services::Current(). Tests build one over a temporary dir (and may pass settings
// instead of reading platform.json). Create it after the engine and destroy it before: its
// callbacks are delivered through the engine.
//
// Files in the data dir: platform.json (settings, read), remote_config.json and
// installed_apps.json (read), analytics.jsonl and platform_events.jsonl (appended).

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/ad_screen.h"
#include "platform/ads_service.h"
#include "platform/analytics.h"
#include "platform/app_open_ad_service.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/in_app_review.h"
#include "platform/notifications.h"
#include "platform/package_probe.h"
#include "platform/platform_settings.h"
#include "platform/record_log.h"
#include "platform/remote_config.h"

namespace platform {

class Services {
 public:
  static constexpr const char* EVENTS_FILE = "platform_events.jsonl";

  // Reads platform.json from `dataDir` unless `settings` are given.
  explicit Services(const std::filesystem::path& dataDir, std::optional<PlatformSettings> settings = std::nullopt,
                    HttpOptions httpOptions = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  static Services& Current() { return *current_; }
  static bool HasCurrent() { return current_ != nullptr; }

  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Tells runs apart (each Services is one run), where an address could be reused.
  uint64_t runId() const { return runId_; }
  // Live: a change applies to the next load, fetch or request of every service.
  PlatformSettings& settings() { return settings_; }

  AdScreen& adScreen() { return adScreen_; }
  AdsService& ads() { return ads_; }
  AppOpenAdService& appOpenAds() { return appOpenAds_; }
  Analytics& analytics() { return analytics_; }
  RemoteConfig& remoteConfig() { return remoteConfig_; }
  Notifications& notifications() { return notifications_; }
  InAppReview& review() { return review_; }
  PackageProbe& packages() { return packages_; }
  UrlOpener& urls() { return urls_; }
  Vibration& vibration() { return vibration_; }
  NetworkState& network() { return network_; }
  Http& http() { return http_; }
  // The game runs in a window: full-screen ads wait for the player to close them (unless
  // `adsWaitForClose` is false, as for the autopilot), web links open in the desktop's browser
  // and due notifications show on the desktop.
  void EnableDesktop(bool adsWaitForClose = true);
  // What the device services recorded (platform_events.jsonl).
  const RecordLog& deviceEvents() const { return deviceEvents_; }

 private:
  static inline Services* current_ = nullptr;
  static inline uint64_t runs_ = 0;
  const uint64_t runId_ = ++runs_;
  Services* previous_ = nullptr;

  std::filesystem::path dataDir_;
  PlatformSettings settings_;
  RecordLog deviceEvents_;
  AdScreen adScreen_;
  AdsService ads_;
  AppOpenAdService appOpenAds_;
  Analytics analytics_;
  RemoteConfig remoteConfig_;
  Notifications notifications_;
  InAppReview review_;
  PackageProbe packages_;
  UrlOpener urls_;
  Vibration vibration_;
  NetworkState network_;
  Http http_;
};

}  // namespace platform
