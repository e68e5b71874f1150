#pragma once
// The one place where the game reads its controls. Touch, mouse, keyboard, pad and the
// autopilot all arrive through the engine's input layer, so the game cannot tell them apart.

#include "engine/core/event.h"
#include "engine/math/math.h"

namespace hh {

class InputManager {
 public:
  // The move stick: x right, y forward, each in -1..1; zero when untouched.
  static engine::Vector2 GetMoveInput();
  // This frame's look drag in percent of the screen's width and height.
  static engine::Vector2 GetLookInput();
  static bool GetJumpInputDown();
  static bool GetReloadInputDown();
  static bool GetFireInputDown();
  static bool GetFireInputReleased();
  static bool GetFireInput();
  static bool GetMeeleeAttackInputDown();
  static void ResetJoystick();

  // Weapons of the player that do not attack by themselves listen for their index.
  static void EmitManualAttackEvent(int index) { OnManualAttack.Invoke(index); }
  static inline engine::Event<int> OnManualAttack;
};

}  // namespace hh
