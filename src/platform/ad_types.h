#pragma once
// The vocabulary shared by the ads services: kinds of ad, what an impression earned, and the
// callbacks of one full-screen show.

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The values match the ids the game passes for a full-screen ad (an interstitial is 1).
enum class AdFormat { Interstitial = 1, Rewarded = 2, Banner = 3, AppOpen = 4 };

// The name an impression reports as its format ("interstitial", "video_rewarded", "banner",
// "app_open").
const char* AdFormatName(AdFormat format);

// One ad seen by the player, as the mediation reports it for revenue accounting.
struct ImpressionData {
  AdFormat format = AdFormat::Interstitial;
  std::string adNetwork;     // may be empty: the game does not report such impressions
  std::string adUnit;
  std::string instanceName;  // the format's name
  std::string placement;
  std::string country;
  std::optional<double> revenue;  // US dollars
  std::string encryptedCpm;       // a real network's signed CPM; the stand-in has none to give
};

// Callbacks of one show, all on the main thread, each at most once: onShown when the ad takes the
// screen, onRewarded(1) when a rewarded video has played to its end, onClosed when it leaves the
// screen, onFailed instead of all others when the ad could not be shown.
struct AdShowCallbacks {
  std::function<void()> onShown;
  std::function<void(int amount)> onRewarded;
  std::function<void()> onClosed;
  std::function<void(const std::string& error)> onFailed;
};

}  // namespace platform
