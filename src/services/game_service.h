#pragma once
// Brings the analytics and remote-configuration services up at start. The dependency check runs
// first; once it has passed and the player's consent question is settled (the start-up says so),
// the services are initialised: remote configuration gets its defaults and starts fetching,
// analytics collects (only with the player's consent), and the user properties are set. Until
// then, and for the whole run when anything fails, every analytics call is a no-op and remote
// values read their defaults.

#include <atomic>

#include "engine/core/component.h"
#include "engine/routines/routine.h"

namespace engine {
class Engine;
}

namespace hh {

class GameService : public engine::Component {
 public:
  enum class Readiness { Verifying = 0, Done = 1, Error = 2 };

  static constexpr const char* APP_VERSION = "20001";
  static constexpr float SESSION_TIMEOUT_SECONDS = 30 * 60;

  // One per run, kept across scene loads; null before Create and after it is destroyed.
  static GameService* Instance();
  static GameService& Create(engine::Engine& engine);

  void Start() override;
  void OnDestroy() override;

  // Called by the start-up once the consent question has an answer (or had one in an earlier
  // run); analytics collects only when `agreed`.
  void OnConsentSettled(bool agreed);

  bool IsInitialized() const { return initialized_; }
  // Analytics calls go through only when the services are up and the player agreed.
  bool IsAnalyticsOn() const { return initialized_ && consentAgreed_; }
  Readiness readiness() const { return readiness_.load(); }
  bool consentAgreed() const { return consentAgreed_; }

  // Set when initialisation failed or the remote fetch has completed: waiters on remote values
  // stop waiting.
  bool IsLoadRemoteConfigSucces = false;

 private:
  engine::Routine WaitForDependencies();
  void Initialize();
  void SetUserProperties();

  // Written by the dependency check's completion, read by the waiting routine.
  std::atomic<Readiness> readiness_{Readiness::Verifying};
  bool consentSettled_ = false;
  bool consentAgreed_ = false;
  bool initialized_ = false;
};

}  // namespace hh
