#include "controls/input_manager.h"

#include "engine/core/engine.h"
#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace hh {

namespace {
engine::GameControls* Controls() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::InputSystem* input = engine::Engine::Current().GetSystem<engine::InputSystem>();
  return input ? &input->controls() : nullptr;
}
}  // namespace

engine::Vector2 InputManager::GetMoveInput() {
  engine::GameControls* controls = Controls();
  return controls ? controls->move() : engine::Vector2(0);
}

engine::Vector2 InputManager::GetLookInput() {
  engine::GameControls* controls = Controls();
  if (!controls) return engine::Vector2(0);
  const float width = static_cast<float>(std::max(engine::Input::screenWidth(), 1));
  const float height = static_cast<float>(std::max(engine::Input::screenHeight(), 1));
  const engine::Vector2 pixels = controls->lookDelta();
  return {pixels.x * 100.0f / width, pixels.y * 100.0f / height};
}

bool InputManager::GetJumpInputDown() {
  engine::GameControls* controls = Controls();
  return controls && controls->GetButtonDown(engine::control::JUMP);
}

bool InputManager::GetReloadInputDown() {
  engine::GameControls* controls = Controls();
  return controls && controls->GetButtonDown(engine::control::RELOAD);
}

bool InputManager::GetFireInputDown() {
  engine::GameControls* controls = Controls();
  return controls && controls->GetButtonDown(engine::control::ATTACK);
}

bool InputManager::GetFireInputReleased() {
  engine::GameControls* controls = Controls();
  return controls && controls->GetButtonUp(engine::control::ATTACK);
}

bool InputManager::GetFireInput() {
  engine::GameControls* controls = Controls();
  return controls && controls->GetButton(engine::control::ATTACK);
}

bool InputManager::GetMeeleeAttackInputDown() { return engine::Input::GetMouseButtonDown(1); }

void InputManager::ResetJoystick() {
  if (engine::GameControls* controls = Controls()) controls->ResetJoystick();
}

}  // namespace hh
