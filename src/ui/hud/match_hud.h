#pragma once
// The match's mouse at the desktop: mouse look wants the mouse while a match runs, so it is
// captured then; a pause, any screen that takes the keys, or the window losing focus gives it
// back, and then only a click in the game takes it again. The window's run makes one; a
// headless run has no mouse to capture.

#include "engine/core/component.h"

namespace engine {
class Engine;
}

namespace hh {

class MatchHud : public engine::Component {
 public:
  // On an object of its own, kept across level loads.
  static MatchHud& Create(engine::Engine& engine);

  void Update() override;
  bool mouseGivenBack() const { return mouseGivenBack_; }

 private:
  bool mouseGivenBack_ = false;
};

}  // namespace hh
