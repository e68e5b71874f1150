#pragma once
// The control canvas laid out in code from the UI toolkit, for a 1920 x 1080 reference screen:
// the action buttons in the bottom-right corner under the right thumb, the boosters in a column
// on the left, the crosshairs in the middle and the floating joystick's picture wherever the
// left thumb lands. Each button shows the key it is bound to, for the desktop.

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace hh {

class PlayerController;

struct PlayerControllerLayout {
  static void Build(PlayerController& controller);
  // Puts an element of the canvas (anchored bottom-left) with its centre on a screen pixel.
  static void PlaceAtScreenPoint(const engine::Handle<engine::GameObject>& element, engine::Vector2 screen);
};

}  // namespace hh
