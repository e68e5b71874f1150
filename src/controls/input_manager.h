#pragma once
// The one place where the game reads its controls. Touch, mouse, keyboard, pad and the
// autopilot all arrive through the engine's input layer, so the game cannot tell them apart,
// with one exception it must make: a finger's drag is measured in parts of the screen, while a
// mouse and a stick turn the view by fixed angles (see GetLookInput).

#include <string_view>

#include "engine/core/event.h"
#include "engine/math/math.h"

namespace engine {
class GameControls;
}

namespace hh {

class InputManager {
 public:
  // The move stick: x right, y forward, each in -1..1; zero when untouched.
  static engine::Vector2 GetMoveInput();
  // This frame's look, in the units the mover multiplies by the look sensitivity: the look
  // drag in percent of the screen's width and height, plus the mouse's and the right stick's
  // turn in degrees divided by the (unscoped) sensitivity, so a mouse turns by its own fixed
  // angle per pixel on both axes (and slows down under the scope like everything else).
  static engine::Vector2 GetLookInput();
  static bool GetJumpInputDown();
  static bool GetReloadInputDown();
  static bool GetFireInputDown();
  static bool GetFireInputReleased();
  static bool GetFireInput();
  static bool GetMeeleeAttackInputDown();
  static bool GetScopeInputDown();
  static bool GetScopeInputReleased();
  static bool GetSwitchWeaponInputDown();
  static bool GetPauseInputDown();
  // Any control by name (the skills and the boosters: engine::control names).
  static bool GetButtonDown(std::string_view control);
  static void ResetJoystick();
  // The current engine's controls; null with no engine or no input installed.
  static engine::GameControls* Controls();

  // Weapons of the player that do not attack by themselves listen for their index.
  static void EmitManualAttackEvent(int index) { OnManualAttack.Invoke(index); }
  static inline engine::Event<int> OnManualAttack;
};

}  // namespace hh
