/*
 * Runs the rest as one coroutine whose id, rest_, doubles as the cooling-down flag, so each way
 * out has to clear it.
 */
#include "collectibles/button_cooldown.h"

#include "engine/core/time.h"
#include "engine/ui/control_button.h"
#include "engine/ui/image.h"

namespace hh {

void ButtonCooldown::StartCooldown() {
  StopCoroutine(rest_);
  rest_ = StartCoroutine(Rest());
}

engine::Routine ButtonCooldown::Rest() {
  co_await engine::NextFrame{};
  SetButtonEnabled(false);
  // With duration 2 and frames of 0.5 s the shade shows 1, 0.75, 0.5 and 0.25, then 0 below; a
  // zero duration skips the loop.
  for (float left = duration; left > 0; left -= engine::Time::deltaTime()) {
    SetShade(duration > 0 ? left / duration : 0);
    co_await engine::NextFrame{};
  }
  SetShade(0);
  SetButtonEnabled(true);
  rest_ = {};
}

void ButtonCooldown::OnDisable() {
  rest_ = {};  // the engine stops a disabled component's routines
  SetShade(0);
  SetButtonEnabled(true);
}

void ButtonCooldown::SetButtonEnabled(bool enabled) const {
  if (engine::ui::ControlButton* b = button.Get()) b->SetEnabled(enabled);
}

void ButtonCooldown::SetShade(float share) const {
  if (engine::ui::Image* image = shade.Get()) image->fillAmount = share;
}

}  // namespace hh
