/*
 * Answers questions about the player's input from the engine's controls. The controls are looked
 * up anew on each call and may be absent, in which case their buttons read as not pressed and
 * movement as zero. The melee query is the exception and asks the mouse directly. Look input adds
 * up two sources, the rotation joystick's drag and the controls' aim.
 */
#include "controls/input_manager.h"

#include "controls/camera_config.h"
#include "controls/rotation_joystick.h"
#include "engine/core/engine.h"
#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace hh {

engine::GameControls* InputManager::Controls() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::InputSystem* input = engine::Engine::Current().GetSystem<engine::InputSystem>();
  return input ? &input->controls() : nullptr;
}

namespace {
bool Down(std::string_view control) {
  const engine::GameControls* controls = InputManager::Controls();
  return controls && controls->GetButtonDown(control);
}

bool Up(std::string_view control) {
  const engine::GameControls* controls = InputManager::Controls();
  return controls && controls->GetButtonUp(control);
}
}  // namespace

engine::Vector2 InputManager::GetMoveInput() {
  engine::GameControls* controls = Controls();
  return controls ? controls->move() : engine::Vector2(0);
}

engine::Vector2 InputManager::GetLookInput() {
  const engine::Vector2 drag = RotationJoystick::GetDelta();
  const engine::GameControls* controls = Controls();
  // Without controls the joystick's drag still turns the view.
  if (!controls) return drag;
  const CameraConfig& config = CameraConfig::Active();
  const engine::Vector2 degrees = controls->aimLook();
  // Turns degrees into the drag's units, so that multiplying by the sensitivity gives the degrees
  // back: 10 degrees at a sensitivityX of 50 become 0.2. The plain fields are used on purpose in
  // place of SensitivityX(), which would cancel the scope's slowdown; with the scope up, 0.2 times
  // 20 is 4 degrees.
  return drag + engine::Vector2(degrees.x / config.sensitivityX, degrees.y / config.sensitivityY);
}

bool InputManager::GetJumpInputDown() { return Down(engine::control::JUMP); }
bool InputManager::GetReloadInputDown() { return Down(engine::control::RELOAD); }
bool InputManager::GetFireInputDown() { return Down(engine::control::ATTACK); }
bool InputManager::GetFireInputReleased() { return Up(engine::control::ATTACK); }

bool InputManager::GetFireInput() {
  engine::GameControls* controls = Controls();
  return controls && controls->GetButton(engine::control::ATTACK);
}

bool InputManager::GetMeeleeAttackInputDown() { return engine::Input::GetMouseButtonDown(1); }
bool InputManager::GetScopeInputDown() { return Down(engine::control::SCOPE); }
bool InputManager::GetScopeInputReleased() { return Up(engine::control::SCOPE); }
bool InputManager::GetSwitchWeaponInputDown() { return Down(engine::control::SWITCH_WEAPON); }
bool InputManager::GetPauseInputDown() { return Down(engine::control::PAUSE); }
bool InputManager::GetButtonDown(std::string_view control) { return Down(control); }

void InputManager::ResetJoystick() {
  if (engine::GameControls* controls = Controls()) controls->ResetJoystick();
}

}  // namespace hh
