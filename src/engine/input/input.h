#pragma once
// Static access to the current engine's input, the way game code asks for it. Every query reads
// the snapshot taken when the frame began; with no engine or no input system installed the
// answers are "nothing pressed, nothing touched".

#include <string>
#include <string_view>

#include "engine/input/game_controls.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

class InputSystem;

class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKey();
  static bool anyKeyDown();
  static std::string inputString();

  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mouseCaptured();
  static void SetMouseCaptured(bool captured);
  static bool mouseAsTouch();
  static void SetMouseAsTouch(bool on);

  static int touchCount();
  // The index-th touch of this frame; a default touch for an index out of range.
  static Touch GetTouch(int index);

  // "Horizontal" and "Vertical": the keyboard's move keys and the left stick, -1..1 (the stronger
  // wins). "Mouse X" and "Mouse Y": the mouse's relative motion this frame in pixels (y up).
  // "Mouse ScrollWheel": the wheel's vertical steps. Any other name reads 0.
  static float GetAxisRaw(std::string_view axis);

  static bool gamepadConnected();
  static float GetGamepadAxis(int axis);
  static bool GetGamepadButton(int button);
  static bool GetGamepadButtonDown(int button);

  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);
  static bool hasFocus();

  // The game's controls (installs the input system on the current engine if needed).
  static GameControls& controls();

 private:
  static InputSystem* System();
  static InputSystem& Installed();  // on the current engine, which must exist
};

}  // namespace engine
