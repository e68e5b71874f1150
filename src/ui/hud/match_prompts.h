#pragma once
// The autopilot's hands on the screens at the desktop: while it plays in the window, the screen
// pilot presses what a player would on each screen (play, no thanks, collect, retry, ...). A
// person at the window presses the buttons themselves, with the mouse, the keys or a pad.

#include "engine/core/component.h"
#include "ui/screen_pilot.h"

namespace engine {
class Engine;
}

namespace hh {

class MatchPrompts : public engine::Component {
 public:
  // On an object of its own, kept across level loads.
  static MatchPrompts& Create(engine::Engine& engine);

  void Update() override;

  // When not negative, the pilot presses for the player (the autopilot's runs); the pilot's own
  // waits stand in for a person reading each screen, so the value only switches it on.
  float autoConfirmSeconds = -1;

 private:
  ScreenPilot pilot_;
};

}  // namespace hh
