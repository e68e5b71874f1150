#pragma once
// How the local stand-ins of the phone's services behave in this run: whether the network is
// reachable, whether each kind of ad fills, how long a simulated ad or fetch takes. Read from
// platform.json in the data dir, e.g.
//
//   { "adsAvailable": true, "network": true, "adFillDelaySeconds": 2, "adDurationSeconds": 5,
//     "adFillRate": 0.8, "remoteConfigUrl": "http://127.0.0.1:8631/remote_config.json",
//     "promotionServerUrl": "http://127.0.0.1:8631" }
//
// and changed in code by the boot code (--offline) and by tests that need a service to fail.
// The services read these fields live, so a change applies to the next load, fetch or request.

#include <filesystem>
#include <string>

namespace platform {

struct PlatformSettings {
  static constexpr const char* FILE_NAME = "platform.json";

  bool network = true;                 // the device reaches the internet
  bool adsAvailable = true;            // the ads network has inventory at all...
  bool rewardedAvailable = true;       // ...and for each kind of ad
  bool interstitialAvailable = true;
  bool bannerAvailable = true;
  bool appOpenAvailable = true;
  float adFillDelaySeconds = 2;        // from a load request to the ad being ready (or not)
  float adDurationSeconds = 5;         // how long a full-screen ad plays before it can close
  double adFillRate = 1;               // the share of loads that fill, drawn from the stand-in's own
                                       // fixed-seed sequence, so a run replays
  std::string adNetwork = "house";     // the network named in impression data
  std::string country = "US";
  double impressionRevenueUsd = 0.01;  // revenue reported per impression
  bool analyticsAvailable = true;      // the outcome of the analytics dependency check
  float remoteConfigDelaySeconds = 1;  // from a fetch request to its completion
  float reviewDelaySeconds = 0.5f;     // each step of the in-app review flow
  std::string remoteConfigUrl;         // the remote configuration document; empty: remote_config.json
  std::string promotionServerUrl;      // the cross-promotion server; empty: the built-in list only

  // The defaults overlaid with the file's fields. A missing file leaves the defaults; a file
  // that is not a JSON object, or a field of the wrong type, is logged and its defaults kept.
  static PlatformSettings Load(const std::filesystem::path& file);
};

}  // namespace platform
