#include "services/popup_no_internet.h"

#include "engine/core/time.h"
#include "platform/services.h"
#include "services/vantor_remote_config.h"

namespace hh {

void PopupNoInternet::Start() {
  checking_ = true;
  StartCoroutine(CheckLoop());
}

engine::Routine PopupNoInternet::CheckLoop() {
  while (true) {
    co_await engine::WaitRealtime{interval};
    if (!VantorRemoteConfig::CheckInternet()) {
      checking_ = false;
      Freeze(false);
      co_return;
    }
    Check();
  }
}

void PopupNoInternet::Check() {
  const bool online = platform::Services::HasCurrent() && platform::Services::Current().network().IsReachable();
  panelShown = !online;
  Freeze(!online);
}

// Only a freeze of our own is undone: a game paused by the player stays paused.
void PopupNoInternet::Freeze(bool frozen) {
  if (frozen && !timeScaleBefore_) {
    timeScaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  } else if (!frozen && timeScaleBefore_) {
    engine::Time::SetTimeScale(*timeScaleBefore_);
    timeScaleBefore_.reset();
  }
}

void PopupNoInternet::OnDestroy() { Freeze(false); }

}  // namespace hh
