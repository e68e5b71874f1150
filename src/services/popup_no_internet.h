#pragma once
// Freezes the game while the device is offline: every `interval` seconds of real time it asks
// whether the network is reachable; offline, it shows its panel and sets the time scale to 0;
// back online, it hides the panel and gives the game back the time scale it had. The remote
// "config_check_internet" turns the check off for the rest of the run.

#include "engine/core/component.h"
#include "engine/routines/routine.h"
#include "services/time_freeze.h"

namespace hh {

class PopupNoInternet : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  float interval = 10;
  // The panel that says so (drawn by the screen framework).
  bool panelShown = false;
  bool isChecking() const { return checking_; }

 private:
  engine::Routine CheckLoop();
  void Check();

  bool checking_ = false;
  TimeFreeze freeze_;  // only our own freeze is undone: a player's pause stays
};

}  // namespace hh
