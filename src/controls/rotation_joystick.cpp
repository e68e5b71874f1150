/*
 * Converts the engine's look drag from pixels to percent of the screen and mirrors the looking
 * finger's state for the game. GetDelta refreshes the static delta and isPointerDown when called,
 * while fingerId follows once per Update.
 */
#include "controls/rotation_joystick.h"

#include <algorithm>

#include "controls/input_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace hh {

namespace {
engine::GameControls* Controls() { return InputManager::Controls(); }
}  // namespace

engine::Vector2 RotationJoystick::GetDelta() {
  delta = engine::Vector2(0);
  const engine::GameControls* controls = Controls();
  isPointerDown = controls && controls->touchLook().active();
  if (!controls) return delta;
  // At least 1, so a screen size of zero cannot divide by zero. A 96 pixel drag on a 1920 wide
  // screen gives 5.
  const float width = static_cast<float>(std::max(engine::Input::screenWidth(), 1));
  const float height = static_cast<float>(std::max(engine::Input::screenHeight(), 1));
  const engine::Vector2 pixels = controls->lookDelta();
  delta = {pixels.x * 100.0f / width, pixels.y * 100.0f / height};
  return delta;
}

void RotationJoystick::OnEnable() {
  if (engine::GameControls* controls = Controls()) controls->ResetTouchLook();
  fingerId = -1;
}

void RotationJoystick::Update() {
  const engine::GameControls* controls = Controls();
  fingerId = controls ? controls->touchLook().fingerId() : -1;
}

void RotationJoystick::OnDestroy() {
  // Another instance may have taken over in Awake, so only the current holder clears the handle.
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace hh
