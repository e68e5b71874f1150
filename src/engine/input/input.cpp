/*
 * Forwards static calls to the InputSystem of whichever engine is current. Reads go through
 * System(), which may find nothing, and then give a fixed neutral answer. Setters and controls()
 * go through Installed(), which adds the system when it is absent and so needs a current engine.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/input/input_system.h"

namespace engine {

// Looked up again on every call and not cached, so a change of current engine takes effect at
// once. HasCurrent() is tested first because Current() needs an engine to return.
InputSystem* Input::System() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr;
}

InputSystem& Input::Installed() { return InstallInput(Engine::Current()); }

bool Input::GetKey(Key key) { return System() && System()->GetKey(key); }
bool Input::GetKeyDown(Key key) { return System() && System()->GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return System() && System()->GetKeyUp(key); }
bool Input::anyKey() { return System() && System()->anyKey(); }
bool Input::anyKeyDown() { return System() && System()->anyKeyDown(); }
std::string Input::inputString() { return System() ? System()->inputString() : std::string(); }

bool Input::GetMouseButton(int button) { return System() && System()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return System() && System()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return System() && System()->GetMouseButtonUp(button); }
Vector2 Input::mousePosition() { return System() ? System()->mousePosition() : Vector2(0); }
Vector2 Input::mouseScrollDelta() { return System() ? System()->mouseScrollDelta() : Vector2(0); }
bool Input::mouseCaptured() { return System() && System()->mouseCaptured(); }
void Input::SetMouseCaptured(bool captured) { Installed().SetMouseCaptured(captured); }
// True without a system, matching the value a new InputSystem starts with.
bool Input::mouseAsTouch() { return !System() || System()->mouseAsTouch(); }
void Input::SetMouseAsTouch(bool on) { Installed().SetMouseAsTouch(on); }

int Input::touchCount() { return System() ? int(System()->touches().size()) : 0; }

Touch Input::GetTouch(int index) {
  // Also covers a missing system: touchCount() is then 0, so every index is refused and the
  // dereference below is not reached.
  if (index < 0 || index >= touchCount()) return {};
  return System()->touches()[size_t(index)];
}

float Input::GetAxisRaw(std::string_view axis) {
  InputSystem* input = System();
  if (!input) return 0;
  // Compares sizes but keeps the sign: 0.3 against -0.8 gives -0.8. On a tie the first argument
  // stays, so the keyboard's 1 beats the stick's -1.
  auto stronger = [](float a, float b) { return std::abs(b) > std::abs(a) ? b : a; };
  const GameControls& c = input->controls();
  if (axis == "Horizontal") return stronger(c.keyboardAxes().x, c.gamepadMove().x);
  if (axis == "Vertical") return stronger(c.keyboardAxes().y, c.gamepadMove().y);
  if (axis == "Mouse X") return input->mouseMotion().x;
  if (axis == "Mouse Y") return input->mouseMotion().y;
  if (axis == "Mouse ScrollWheel") return input->mouseScrollDelta().y;
  return 0;
}

bool Input::gamepadConnected() { return System() && System()->gamepadConnected(); }
float Input::GetGamepadAxis(int axis) { return System() ? System()->GetGamepadAxis(axis) : 0; }
bool Input::GetGamepadButton(int button) { return System() && System()->GetGamepadButton(button); }
bool Input::GetGamepadButtonDown(int button) { return System() && System()->GetGamepadButtonDown(button); }

// The same constants a new InputSystem starts with, so installing one does not change the reported
// size.
int Input::screenWidth() { return System() ? System()->screenWidth() : DEFAULT_SCREEN_WIDTH; }
int Input::screenHeight() { return System() ? System()->screenHeight() : DEFAULT_SCREEN_HEIGHT; }
void Input::SetScreenSize(int width, int height) { Installed().SetScreenSize(width, height); }
bool Input::hasFocus() { return !System() || System()->hasFocus(); }

// The reference points into the input system, which the engine owns, so it must not be kept beyond
// that engine.
GameControls& Input::controls() { return Installed().controls(); }

}  // namespace engine
