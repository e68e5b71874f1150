/*
 * Saves the time scale before setting it to 0 and restores it on release; repeated calls change
 * nothing.
 */
#include "services/time_freeze.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace hh {

void TimeFreeze::Hold(bool held) {
  if (held == IsHeld() || !engine::Engine::HasCurrent()) return;
  if (held) {
    before_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  } else {
    engine::Time::SetTimeScale(*before_);
    before_.reset();
  }
}

}  // namespace hh
