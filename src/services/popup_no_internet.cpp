/*
 * Polls the network from a coroutine and holds or releases the time freeze to match.
 */
#include "services/popup_no_internet.h"

#include "platform/services.h"
#include "services/vantor_remote_config.h"

namespace hh {

void PopupNoInternet::Start() {
  checking_ = true;
  StartCoroutine(CheckLoop());
}

engine::Routine PopupNoInternet::CheckLoop() {
  while (true) {
    // Waits in real time, because offline the time scale is 0 and a scaled wait would not end.
    co_await engine::WaitRealtime{interval};
    if (!VantorRemoteConfig::CheckInternet()) {
      checking_ = false;
      freeze_.Hold(false);
      co_return;
    }
    Check();
  }
}

void PopupNoInternet::Check() {
  const bool online = platform::Services::HasCurrent() && platform::Services::Current().network().IsReachable();
  panelShown = !online;
  freeze_.Hold(!online);
}

void PopupNoInternet::OnDestroy() { freeze_.Hold(false); }

}  // namespace hh
