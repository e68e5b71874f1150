#pragma once
// What the player can tune about the controls, and the default bindings of every control. Key
// bindings are stored by scancode, so a binding means the same physical key on any layout.
// Setters write through to the preference store at once; Load() reads it back.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace engine {

// Names of the game's controls. Each is an on-screen button of the match (Tab opens the big
// radar, Pause the pause screen) and has keyboard and gamepad bindings; the four Move controls
// are keys only and make up the keyboard's move vector.
namespace control {
inline constexpr std::string_view ATTACK = "Attack";
inline constexpr std::string_view SCOPE = "Scope";
inline constexpr std::string_view SWITCH_WEAPON = "SwitchWeapon";
inline constexpr std::string_view JUMP = "Jump";
inline constexpr std::string_view RELOAD = "Reload";
inline constexpr std::string_view SKILL_Q = "SkillQ";
inline constexpr std::string_view SKILL_R = "SkillR";
inline constexpr std::string_view BUFF_MAGAZINE = "BuffMagazine";
inline constexpr std::string_view INVISIBLE = "Invisible";
inline constexpr std::string_view VISION = "Vision";
inline constexpr std::string_view SPEED = "Speed";
inline constexpr std::string_view FREEZE = "Freeze";
inline constexpr std::string_view TAB = "Tab";
inline constexpr std::string_view PAUSE = "Pause";
inline constexpr std::string_view MOVE_FORWARD = "MoveForward";
inline constexpr std::string_view MOVE_BACK = "MoveBack";
inline constexpr std::string_view MOVE_LEFT = "MoveLeft";
inline constexpr std::string_view MOVE_RIGHT = "MoveRight";
}  // namespace control

struct ControlBinding {
  std::string control;
  Key key = Key::None;       // the player's binding (stored)
  Key fixedKey = Key::None;  // always works as well (the arrows beside WASD)
  int mouseButton = -1;      // counts only while the mouse is captured (0 left, 1 right)
  int gamepadButton = -1;    // SDL game-controller button
  int gamepadTrigger = -1;   // SDL axis of a trigger that holds the control past half-way
  bool mouseWheel = false;   // a wheel step (either way) holds it for that frame, while captured
};

class ControlSettings {
 public:
  static constexpr float DEFAULT_MOUSE_SENSITIVITY = 0.15f;   // degrees per pixel
  static constexpr float DEFAULT_GAMEPAD_LOOK_SPEED = 180.0f;  // degrees per second

  ControlSettings() { ResetToDefaults(); }

  // A mouse turns the view by a fixed angle per pixel of motion, the same on both axes and at
  // any window size (the touch drag, by contrast, is measured in parts of the screen).
  float mouseSensitivity() const { return mouseSensitivity_; }  // degrees per pixel
  void SetMouseSensitivity(float degreesPerPixel);
  // Degrees per second with the right stick fully over.
  float gamepadLookSpeed() const { return gamepadLookSpeed_; }
  void SetGamepadLookSpeed(float degreesPerSecond);
  // Pushing the mouse or a stick forward looks down instead of up (every look source follows).
  bool invertY() const { return invertY_; }
  void SetInvertY(bool invert);

  // The floating joystick's reach as a fraction of the screen's shorter side, and its dead zone
  // as a fraction of the reach; the pads' sticks have a dead zone of their own. Layout values,
  // not stored.
  float joystickRadius = 0.09f;
  float joystickDeadZone = 0.1f;
  float gamepadDeadZone = 0.2f;

  const std::vector<ControlBinding>& bindings() const { return bindings_; }
  const ControlBinding* Find(std::string_view control) const;
  Key GetKeyBinding(std::string_view control) const;
  // Rebinds `control` to `key`; false (and nothing changes) for an unknown control.
  bool SetKeyBinding(std::string_view control, Key key);

  // Reads every stored value over the defaults; a stored scancode out of range is ignored
  // with a log line.
  void Load();
  void ResetToDefaults();

 private:
  ControlBinding* FindBinding(std::string_view control);

  float mouseSensitivity_ = DEFAULT_MOUSE_SENSITIVITY;
  float gamepadLookSpeed_ = DEFAULT_GAMEPAD_LOOK_SPEED;
  bool invertY_ = false;
  std::vector<ControlBinding> bindings_;
};

}  // namespace engine
