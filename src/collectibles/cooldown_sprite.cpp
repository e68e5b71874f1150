/*
 * Sets a bar's width to a share of its full width; a non-finite share empties it.
 */
#include "collectibles/cooldown_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_view/billboard.h"

namespace hh {

void CooldownSprite::SetValue(float percent) {
  targetPercent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
  engine::Billboard* bar = cooldownBar.Get();
  if (!bar) return;
  // Taken once; rereading would measure a shrunken bar.
  if (fullWidth_ < 0) fullWidth_ = bar->size.x;
  bar->size.x = fullWidth_ * targetPercent;
}

}  // namespace hh
