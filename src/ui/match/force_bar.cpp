/*
 * Moves a handle to and fro at constant speed and turns its position into one of five multipliers.
 * Stopping only halts Update, so the handle stays put and GetValue reads the place where it
 * stopped.
 */
#include "ui/match/force_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace hh {

void ForceBar::StartRunning() {
  running_ = true;
  phase_ = 0;
}

void ForceBar::Update() {
  if (!running_) return;
  // Unscaled time keeps the bar moving when game time is slowed. A phase of 1.25 gives t = 0.75 on
  // the way back; fmod carries any excess past 2 into the next round.
  phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / SWEEP_SECONDS, 2.0f);
  const float t = phase_ <= 1 ? phase_ : 2 - phase_;
  SetHandle(MinPosition + (MaxPosition - MinPosition) * t);
}

void ForceBar::SetHandle(float x) {
  if (engine::ui::RectTransform* h = handle.Get()) h->anchoredPosition.x = x;
}

int ForceBar::GetValue() const {
  const engine::ui::RectTransform* h = handle.Get();
  return ValueAt(h ? h->anchoredPosition.x : MinPosition);
}

int ForceBar::ValueAt(float x) const {
  // With 0 to 1000 a segment is 200 wide, so x = 450 gives index 2 and pays 6.
  const float segment = (MaxPosition - MinPosition) / SEGMENTS;
  // Written as a negation so that NaN also ends here, along with an empty or reversed range.
  if (!(segment > 0)) return values[SEGMENTS / 2];
  // The right end (x == MaxPosition) falls in the last segment, not past it.
  const int index = std::clamp(static_cast<int>(std::floor((x - MinPosition) / segment)), 0, SEGMENTS - 1);
  return values[static_cast<size_t>(index)];
}

}  // namespace hh
