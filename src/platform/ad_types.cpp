/*
 * Gives each ad format its fixed text for impressions and log lines, and "unknown" for a value
 * outside the enum.
 */
#include "platform/ad_types.h"

namespace platform {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "video_rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::AppOpen: return "app_open";
  }
  return "unknown";
}

}  // namespace platform
