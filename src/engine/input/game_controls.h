#pragma once
// The game's controls, derived each frame from the input snapshot after the UI has taken its
// pointers:
//  - move (x right, y forward, inside the unit circle) from the floating joystick, the keyboard
//    (WASD and the arrows), the left stick of a pad, or a vector the autopilot sets. The strongest
//    of them wins (largest length; on a tie the order is joystick, injected, pad, keyboard), so a
//    resting pad does not mute the keyboard and a half-pushed stick does not add to a key.
//  - look, in two parts, because a finger and a mouse turn the view by different rules: the drag
//    (screen pixels this frame, y up) of the look finger on the right half plus what the
//    autopilot's virtual finger adds, which the game measures in parts of the screen; and the
//    aim (degrees this frame), the captured mouse's motion at a fixed angle per pixel plus the
//    right stick at the look speed. Invert-Y flips the vertical part of both.
//  - named buttons (control.h names; any other name works for on-screen buttons) held by their
//    key, their mouse button while the mouse is captured, their pad button or trigger, an
//    on-screen button under a pointer, or the autopilot; each has down and up edges one frame
//    apart.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/button_state.h"
#include "engine/input/control_settings.h"
#include "engine/input/touch_controls.h"
#include "engine/math/math.h"

namespace engine {

class InputSystem;

enum class MoveSource { None, Joystick, Injected, Gamepad, Keyboard };

class GameControls {
 public:
  void Update(const InputSystem& input, float unscaledDeltaTime);

  Vector2 move() const { return move_; }
  MoveSource moveSource() const { return moveSource_; }
  const FloatingJoystick& joystick() const { return joystick_; }
  // The game centres the stick when it pauses, when an advert opens and when a level ends; the
  // move input reads centred at once, not only from the next frame.
  void ResetJoystick();
  // The move keys as pressed, each axis -1, 0 or 1 (not shortened on a diagonal), and the left
  // stick after its dead zone: what Input::GetAxisRaw reports.
  Vector2 keyboardAxes() const { return keyboardAxes_; }
  Vector2 gamepadMove() const { return gamepadMove_; }

  Vector2 lookDelta() const { return dragLook_; }  // the drag, pixels
  Vector2 aimLook() const { return aimLook_; }     // the aim, degrees
  const TouchLook& touchLook() const { return touchLook_; }
  // The look finger is forgotten; it must lift and land again to look.
  void ResetTouchLook() { touchLook_.Reset(); }

  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  ControlSettings& settings() { return settings_; }
  const ControlSettings& settings() const { return settings_; }

  // On-screen buttons report a pointer going down on them and coming off again.
  void PressOnScreen(std::string_view name) { ButtonNamed(name).screen.Press(); }
  void ReleaseOnScreen(std::string_view name) { ButtonNamed(name).screen.Release(); }

  // The autopilot's and the tests' own hands.
  void PressInjected(std::string_view name) { ButtonNamed(name).injected.Press(); }
  void ReleaseInjected(std::string_view name) { ButtonNamed(name).injected.Release(); }
  void SetInjectedMove(std::optional<Vector2> move) { injectedMove_ = move; }
  void AddInjectedLook(Vector2 pixels) { injectedLook_ += pixels; }

  // Focus lost: nothing stays held and the stick returns to the centre.
  void ReleaseAll();

 private:
  struct Button {
    ButtonState screen, injected;
    EdgeState state;
  };
  Button& ButtonNamed(std::string_view name);
  const Button* FindButton(std::string_view name) const;
  void UpdateMove(const InputSystem& input);
  void UpdateLook(const InputSystem& input, float unscaledDeltaTime);
  void UpdateButtons(const InputSystem& input);
  Vector2 KeyboardAxes(const InputSystem& input) const;
  Vector2 StickValue(const InputSystem& input, int axisX, int axisY) const;
  bool BindingHeld(const InputSystem& input, const ControlBinding& binding) const;

  ControlSettings settings_;
  FloatingJoystick joystick_;
  TouchLook touchLook_;
  std::map<std::string, Button, std::less<>> buttons_;  // ordered: the same walk every run
  std::optional<Vector2> injectedMove_;
  Vector2 injectedLook_{0};
  Vector2 keyboardAxes_{0}, gamepadMove_{0};
  Vector2 move_{0}, dragLook_{0}, aimLook_{0};
  MoveSource moveSource_ = MoveSource::None;
};

}  // namespace engine
