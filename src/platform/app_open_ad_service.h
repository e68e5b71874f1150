#pragma once
// The separate app-open ad SDK: one ad at a time, loaded from an ad unit the caller names (the
// game tries its units in order), shown over the game when it starts or comes back to the
// foreground. It shares the full screen with the mediation's ads. Callbacks on the main thread.

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "platform/ad_screen.h"
#include "platform/ad_slot.h"
#include "platform/main_thread.h"
#include "platform/platform_settings.h"

namespace platform {

class AppOpenAdService {
 public:
  AppOpenAdService(const PlatformSettings& settings, AdScreen& screen);

  // `onInitialized` at the next frame; loads before that are refused.
  void Init(std::function<void()> onInitialized = {});
  bool IsInitialized() const { return initialized_; }

  // Loads an ad from `adUnit`; `done` gets an empty text when it filled, else why not. A load
  // while one runs or while an ad is held is refused with that reason.
  void Load(std::string adUnit, std::function<void(const std::string& error)> done);
  bool IsLoaded() const { return slot_.IsReady(); }

  // Shows the loaded ad (onShown, then onClosed when dismissed; onFailed when it cannot take the
  // screen). False, with no callback, when no ad is loaded.
  bool Show(AdShowCallbacks callbacks);

  engine::Event<const ImpressionData&> OnImpression;

 private:
  const PlatformSettings& settings_;
  AdScreen& screen_;
  AdSlot slot_;
  std::function<void(const std::string&)> pendingLoad_;
  bool initialized_ = false;
  MainThreadCalls calls_;
};

}  // namespace platform
