#pragma once
// The full screen, as full-screen ads take it: one ad at a time, from any of the ads services.
// A shown ad plays for the configured seconds; a rewarded video earns its reward when it has
// played to the end. Then, headless, the ad closes by itself; on the desktop the advert overlay
// draws Showing() (its countdown) and calls Close() from its close button.

#include <optional>
#include <string>

#include "platform/ad_types.h"
#include "platform/main_thread.h"

namespace platform {

struct ShowingAd {
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  float durationSeconds = 0;
  float remainingSeconds = 0;  // counts down in real time; 0 once the ad has played
  bool rewardEarned = false;
  bool CanClose() const { return remainingSeconds <= 0; }
};

class AdScreen {
 public:
  enum class Presentation {
    AutoClose,     // headless: the ad closes when it has played
    WaitForClose,  // desktop: the ad stays until the player presses the overlay's close button
  };

  void SetPresentation(Presentation presentation) { presentation_ = presentation; }
  Presentation presentation() const { return presentation_; }

  bool IsShowing() const { return showing_.has_value(); }
  const std::optional<ShowingAd>& Showing() const { return showing_; }

  // Takes the screen for one ad: onShown at the next frame, then the countdown. False (and no
  // callback) while another ad has the screen.
  bool Present(AdFormat format, std::string placement, float durationSeconds, AdShowCallbacks callbacks);

  // The player closes the ad; a rewarded video closed before its end earns nothing. onClosed
  // follows at the next frame. Ignored when no ad is showing.
  void Close();

 private:
  void Played(unsigned show);

  Presentation presentation_ = Presentation::AutoClose;
  std::optional<ShowingAd> showing_;
  AdShowCallbacks callbacks_;
  unsigned show_ = 0;  // which show the pending countdown belongs to
  MainThreadCalls calls_;
};

}  // namespace platform
