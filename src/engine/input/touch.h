#pragma once
// One finger on the screen as a frame sees it. Positions are screen pixels with the origin at the
// bottom-left corner and y going up (the space of every Input query and of the UI's rectangles).

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The mouse's left button held down counts as a touch with this finger id. It is far from the
// ids real fingers get (0, 1, 2, ... lowest free first) and from -1, which game code uses for
// "no finger".
inline constexpr int MOUSE_FINGER_ID = 100;

struct Touch {
  int fingerId = 0;
  Vector2 position{0};
  Vector2 deltaPosition{0};  // since the previous frame; zero in the frame it began
  Vector2 startPosition{0};  // where the finger landed
  TouchPhase phase = TouchPhase::Began;
  bool claimedByUi = false;  // it began on a UI element, which took it
};

}  // namespace engine
