#pragma once
// What a player presses on each screen to get through a run, for the autopilot: PLAY in the
// lobby, NO THANKS to the role cards, COLLECT (or the free multiplier) after a win, RETRY (or the
// free revive of the first level) after a loss, OK to a message, AGREE to the consent question,
// NOT NOW to the rating prompt, and the close button of anything else. It presses the screens'
// own buttons, the same ones the mouse and the keys reach, once the front screen has been up
// for a moment (a person reads a screen before pressing).

#include "engine/core/object.h"

namespace engine::ui {
class Button;
}

namespace hh {

class UICanvas;

class ScreenPilot {
 public:
  static constexpr float LOBBY_SECONDS = 0.5f;
  static constexpr float RESULT_SECONDS = 1.5f;
  static constexpr float OTHER_SECONDS = 0.3f;

  // One look at the screens, with the real time of this frame; true when it pressed something.
  bool Tick(float unscaledTime);
  // The screen it would press on now, and the button; null when none wants a press.
  static UICanvas* FrontScreen();
  static engine::ui::Button* ButtonFor(UICanvas& screen);

 private:
  static float WaitFor(const UICanvas& screen);

  engine::Handle<UICanvas> front_;
  float since_ = 0;
};

}  // namespace hh
