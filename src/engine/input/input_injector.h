#pragma once
// Hands for tests and the autopilot. Everything goes through the same queue as the window's
// events (or, for the controls, the same sources as the on-screen buttons) and takes effect when
// the next frame begins. Positions are in the game's screen space (pixels, origin bottom-left,
// y up), the space of Input's touches and of the UI's rectangles; Push() takes raw window events.

#include <string_view>

#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace engine {

class Engine;
class InputSystem;

class InputInjector {
 public:
  explicit InputInjector(Engine& engine);  // installs the input system if needed

  void Push(InputEvent event);

  void SetScreenSize(int width, int height);  // at once, unlike the events
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TapKey(Key key);  // down and up before the next frame: one frame held

  // Mouse; buttons 0 left, 1 right, 2 middle.
  void MouseMoveTo(Vector2 position);
  void MouseMoveBy(Vector2 motion);  // relative motion (what mouse look reads), y up
  void MouseDown(int button = 0);
  void MouseUp(int button = 0);
  void Click(Vector2 position, int button = 0);
  void Wheel(float steps);

  // Fingers, by any id the caller likes (it is the window's finger id, not the game's).
  void TouchDown(int finger, Vector2 position);
  void TouchMove(int finger, Vector2 position);
  void TouchUp(int finger, Vector2 position);
  void Tap(Vector2 position, int finger = 0);

  // The first pad (connected on first use); axis values -1..1, SDL numbering.
  void GamepadAxis(int axis, float value);
  void GamepadButton(int button, bool down);

  void TypeText(std::string_view utf8);
  void LoseFocus();
  void GainFocus();

  // The controls directly: a virtual stick (nothing = let go), look pixels for the next frame,
  // and on-screen buttons by name.
  void SetJoystick(Vector2 move);
  void ReleaseJoystick();
  void Look(Vector2 pixels);
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  void TapButton(std::string_view name);

 private:
  InputSystem& input() const;
  Vector2 ToWindow(Vector2 screen) const;
  void FingerEvent(InputEventType type, int finger, Vector2 position);
  void MouseButton(int button, bool down);
  void EnsurePad();

  Engine* engine_;
  Vector2 mouse_;  // where the queued events leave the mouse
  bool padAdded_ = false;
};

}  // namespace engine
