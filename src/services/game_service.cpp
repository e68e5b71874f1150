/*
 * Brings up analytics and remote values from a component that lives across scene loads. Start
 * requests the dependency check and begins a routine that polls each frame; the check answers
 * through readiness_ and the player through OnConsentSettled, in either order. When both are in,
 * Initialize runs; on an error IsLoadRemoteConfigSucces is set so that waiters go on.
 */
#include "services/game_service.h"

#include <ctime>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "platform/services.h"
#include "progression/player_data_manager.h"
#include "services/analytics.h"
#include "services/vantor_remote_config.h"

namespace hh {

namespace {

engine::Handle<GameService> instance;

int DayOfYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_yday counts from 0, so 1 January gives 1 and 31 December of a leap year gives 366.
  return local.tm_yday + 1;
}

}  // namespace

GameService* GameService::Instance() { return instance.Get(); }

GameService& GameService::Create(engine::Engine& engine) {
  if (GameService* existing = Instance()) return *existing;
  VantorRemoteConfig::Reset();  // a new run: nothing initialised, nothing read
  engine::GameObject& object = engine.CreateGameObject("GameService");
  engine.DontDestroyOnLoad(object);
  GameService& service = object.AddComponent<GameService>();
  instance = &service;
  return service;
}

void GameService::OnDestroy() {
  // Cleared only by the component it points to, so destroying another one leaves it in place.
  if (instance == this) instance.Reset();
}

void GameService::Start() {
  if (!platform::Services::HasCurrent()) {
    engine::Log::Error("GameService: no platform services; the game runs without analytics and remote values");
    readiness_ = Readiness::Error;
    IsLoadRemoteConfigSucces = true;
    return;
  }
  platform::Services::Current().analytics().CheckDependencies(
      [this, self = engine::Handle<GameService>(this)](bool available) {
        // The answer may come after the component is destroyed, so the handle is tested before
        // readiness_ is touched.
        if (!self) return;
        readiness_ = available ? Readiness::Done : Readiness::Error;
        if (!available) engine::Log::Error("GameService: the analytics dependencies are missing");
      });
  StartCoroutine(WaitForDependencies());
}

void GameService::OnConsentSettled(bool agreed) {
  consentSettled_ = true;
  consentAgreed_ = agreed;
}

engine::Routine GameService::WaitForDependencies() {
  // An error ends the wait at once, even with the consent question open; Done alone goes on
  // waiting for it.
  while (readiness_ == Readiness::Verifying || (readiness_ == Readiness::Done && !consentSettled_)) {
    co_await engine::NextFrame{};
  }
  if (readiness_ == Readiness::Error) {
    IsLoadRemoteConfigSucces = true;  // nothing will come: waiters use the defaults
    co_return;
  }
  Initialize();
}

void GameService::Initialize() {
  // Set ahead of SetUserProperties, because IsAnalyticsOn needs it to be true.
  initialized_ = true;
  if (!platform::Services::HasCurrent()) {
    engine::Log::Error("GameService: the platform services went away before initialisation");
    initialized_ = false;
    IsLoadRemoteConfigSucces = true;
    return;
  }
  VantorRemoteConfig::Init();
  VantorRemoteConfig::FetchData();
  platform::Analytics& analytics = platform::Services::Current().analytics();
  analytics.SetCollectionEnabled(consentAgreed_);
  SetUserProperties();
  analytics.SetSessionTimeout(SESSION_TIMEOUT_SECONDS);
}

void GameService::SetUserProperties() {
  Analytics::SetUserProperty("last_login", std::to_string(DayOfYear()));
  Analytics::SetUserProperty("app_version", APP_VERSION);
  if (PlayerDataManager* data = PlayerDataManager::Instance()) {
    Analytics::SetUserProperty("current_level", std::to_string(data->GetDataLevel().level));
  }
}

}  // namespace hh
