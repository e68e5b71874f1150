#pragma once
// A bar in the world that always faces the camera (a character's floating health, a cool-down
// over a spot): its fill is drawn as a share of the bar's full width, over an optional
// background.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Billboard;
}

namespace hh {

class CooldownSprite : public engine::Component {
 public:
  engine::Handle<engine::Billboard> cooldownBar;
  engine::Handle<engine::Billboard> Background;
  float targetPercent = 1;

  // Fills the bar to `percent` (0 to 1; anything else is held to that).
  void SetValue(float percent);

 private:
  float fullWidth_ = -1;  // the bar's width as authored, taken at the first fill
};

}  // namespace hh
