/*
 * Wraps the platform's remote configuration in static calls that fall back to the caller's
 * default. Init must have its defaults accepted before a read reaches the service, while FetchData
 * asks for newer values and FetchCompleted activates them on success. The two flags in the shared
 * state last for the whole run.
 */
#include "services/vantor_remote_config.h"

#include "engine/core/log.h"
#include "platform/services.h"
#include "services/game_service.h"

namespace hh {

namespace {

platform::RemoteConfig* Service() {
  return platform::Services::HasCurrent() ? &platform::Services::Current().remoteConfig() : nullptr;
}

void FetchCompleted(const platform::FetchInfo& info) {
  // Set before the status is looked at, so it tells that a fetch was answered, not that it
  // succeeded.
  if (GameService* service = GameService::Instance()) service->IsLoadRemoteConfigSucces = true;
  platform::RemoteConfig* config = Service();
  switch (info.status) {
    case platform::FetchStatus::Success:
      if (config) config->Activate();
      break;
    case platform::FetchStatus::Failure:
      engine::Log::Info(info.throttledUntil ? "Fetch throttled until " + *info.throttledUntil
                                            : "Fetch failed for unknown reason");
      if (!info.failureReason.empty()) engine::Log::Info("Remote config: " + info.failureReason);
      break;
    case platform::FetchStatus::Pending:
    case platform::FetchStatus::NoFetchYet:
      engine::Log::Info("Latest Fetch call still pending.");
      break;
  }
}

}  // namespace

VantorRemoteConfig::State& VantorRemoteConfig::state() {
  static State s;
  return s;
}

void VantorRemoteConfig::Init() {
  if (state().isInit) return;
  // Set before the service is looked up, so a call made without one still uses up the single
  // initialisation and reads stay on their defaults.
  state().isInit = true;
  platform::RemoteConfig* config = Service();
  if (!config) return;
  config->SetDefaults({}, [] { state().initSuccess = true; });
}

void VantorRemoteConfig::FetchData() {
  platform::RemoteConfig* config = Service();
  if (!config) return;
  config->Fetch(FetchCompleted, CACHE_LIFETIME_SECONDS);
}

bool VantorRemoteConfig::CanRead(std::string_view key) {
  const platform::RemoteConfig* config = Service();
  // The typed getters rely on this check: when it passes, the service exists and they can
  // dereference it directly.
  return state().initSuccess && config && config->HasKey(key);
}

int VantorRemoteConfig::GetIntConfig(std::string_view key, int defaultValue) {
  return CanRead(key) ? Service()->GetInt(key, defaultValue) : defaultValue;
}

float VantorRemoteConfig::GetFloatConfig(std::string_view key, float defaultValue) {
  return CanRead(key) ? Service()->GetFloat(key, defaultValue) : defaultValue;
}

bool VantorRemoteConfig::GetBoolConfig(std::string_view key, bool defaultValue) {
  return CanRead(key) ? Service()->GetBool(key, defaultValue) : defaultValue;
}

std::string VantorRemoteConfig::GetStringConfig(std::string_view key, std::string_view defaultValue) {
  return CanRead(key) ? Service()->GetString(key, defaultValue) : std::string(defaultValue);
}

}  // namespace hh
