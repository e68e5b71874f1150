/*
 * Builds the platform services for one run over a data dir and links the runs, so the newest is
 * current until it is destroyed.
 */
#include "platform/services.h"

namespace platform {

// Members are built in the header's declaration order, so settings_, deviceEvents_ and adScreen_
// exist before the services that take them. http_ comes last, so RemoteConfig's constructor may
// keep its address but not call it.
Services::Services(const std::filesystem::path& dataDir, std::optional<PlatformSettings> settings,
                   HttpOptions httpOptions)
    : dataDir_(dataDir),
      settings_(settings ? std::move(*settings) : PlatformSettings::Load(dataDir / PlatformSettings::FILE_NAME)),
      deviceEvents_(dataDir / EVENTS_FILE),
      ads_(settings_, adScreen_),
      appOpenAds_(settings_, adScreen_),
      analytics_(dataDir / Analytics::FILE_NAME, settings_),
      remoteConfig_(dataDir / RemoteConfig::FILE_NAME, settings_, &http_),
      notifications_(deviceEvents_),
      review_(settings_, deviceEvents_),
      packages_(dataDir / PackageProbe::FILE_NAME, deviceEvents_),
      urls_(deviceEvents_),
      vibration_(deviceEvents_),
      network_(settings_, deviceEvents_),
      http_(settings_, httpOptions) {
  // Runs nest, so they must be destroyed in reverse order of creation for current_ to stay right.
  previous_ = current_;
  current_ = this;
}

Services::~Services() { current_ = previous_; }

void Services::EnableDesktop(bool adsWaitForClose) {
  adScreen_.SetPresentation(adsWaitForClose ? AdScreen::Presentation::WaitForClose : AdScreen::Presentation::AutoClose);
  urls_.SetDesktop(true);
  notifications_.SetDesktop(true);
}

}  // namespace platform
