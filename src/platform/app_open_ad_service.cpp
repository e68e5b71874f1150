/*
 * Holds at most one app-open ad and presents it on the full screen shared through AdScreen. Load
 * parks its callback in pendingLoad_ and starts the slot, whose completion callback, wired in the
 * constructor, passes the outcome on. Show empties the slot and presents the ad. Loads are refused
 * until the deferred call made by Init has run.
 */
#include "platform/app_open_ad_service.h"

#include "engine/core/log.h"
#include "platform/ads_service.h"

namespace platform {

AppOpenAdService::AppOpenAdService(const PlatformSettings& settings, AdScreen& screen)
    : settings_(settings), screen_(screen), slot_(AdFormat::AppOpen, settings, [this](const std::string& error) {
        // Moved out before it runs, so a Load made from inside the callback does not overwrite the
        // function being executed.
        if (auto done = std::move(pendingLoad_)) done(error);
      }) {}

void AppOpenAdService::Init(std::function<void()> onInitialized) {
  calls_.After(0, [this, onInitialized = std::move(onInitialized)] {
    initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

void AppOpenAdService::Load(std::string adUnit, std::function<void(const std::string&)> done) {
  const char* refusal = !initialized_      ? "the app-open SDK is not initialised"
                        : slot_.IsLoading() ? "a load is already running"
                        : slot_.IsReady()   ? "an ad is already loaded"
                                            : nullptr;
  if (refusal) {
    calls_.After(0, [done = std::move(done), error = std::string(refusal)] {
      if (done) done(error);
    });
    return;
  }
  pendingLoad_ = std::move(done);
  slot_.Load(std::move(adUnit));
}

bool AppOpenAdService::Show(AdShowCallbacks callbacks) {
  if (!slot_.IsReady()) {
    engine::Log::Info("Ads: no app-open ad to show");
    return false;
  }
  slot_.Consume();  // an ad object serves one show attempt, whether or not it succeeds
  // The ad is already spent here: the caller gets true, then onFailed in a deferred call, and has
  // to load again.
  if (screen_.IsShowing()) {
    calls_.After(0, [onFailed = std::move(callbacks.onFailed)] {
      if (onFailed) onFailed("another ad has the screen");
    });
    return true;
  }
  const ImpressionData impression = MakeImpression(settings_, AdFormat::AppOpen, slot_.adUnit(), "app_open");
  // Wraps the caller's onShown so that OnImpression fires right after it. The impression is
  // captured by value, so the closure does not depend on Show's locals.
  callbacks.onShown = [this, impression, onShown = std::move(callbacks.onShown)] {
    if (onShown) onShown();
    OnImpression.Invoke(impression);
  };
  screen_.Present(AdFormat::AppOpen, "app_open", settings_.adDurationSeconds, std::move(callbacks));
  return true;
}

}  // namespace platform
