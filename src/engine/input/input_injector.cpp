/*
 * Turns game-space actions into window-style events and queues them on the engine's InputSystem,
 * which converts them back when it applies them. Because the queue is applied later, the injector
 * keeps its own mouse position in mouse_, so that a run of calls in one frame builds on itself.
 * The joystick, look and named-button calls skip the queue and write to GameControls directly.
 */
#include "engine/input/input_injector.h"

#include <algorithm>

#include "engine/input/input_system.h"

namespace engine {

namespace {
constexpr int64_t INJECTED_PAD = 1;

// The game's 0 left, 1 right, 2 middle back to SDL's 1 left, 3 right, 2 middle.
int SdlMouseButton(int button) {
  switch (button) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    // Undoes GameMouseButton's default case: extra button 3 goes out as 4 and comes back as 3.
    default: return button + 1;
  }
}
}  // namespace

InputInjector::InputInjector(Engine& engine) : engine_(&engine), mouse_(InstallInput(engine).mousePosition()) {}

InputSystem& InputInjector::input() const { return InstallInput(*engine_); }

void InputInjector::Push(InputEvent event) { input().Push(std::move(event)); }

// Mirrors InputSystem::FromWindowPixels: at height 1080, y 100 becomes 980 and later 100 again.
// That holds only if the height is unchanged when the event is applied; a resize still in the
// queue is not seen here.
Vector2 InputInjector::ToWindow(Vector2 screen) const { return {screen.x, float(input().screenHeight()) - screen.y}; }

// At once, not queued: the positions of the events that follow are converted with it.
void InputInjector::SetScreenSize(int width, int height) { input().SetScreenSize(width, height); }

void InputInjector::KeyDown(Key key) { Push(InputEvent::Key(true, static_cast<int>(key))); }
void InputInjector::KeyUp(Key key) { Push(InputEvent::Key(false, static_cast<int>(key))); }
void InputInjector::TapKey(Key key) {
  KeyDown(key);
  KeyUp(key);
}

void InputInjector::MouseMoveTo(Vector2 position) {
  // Must be taken before mouse_ is overwritten, or the relative motion would be zero. At height
  // 1080, going from y 100 to y 150 gives window y 980 to 930, so dy is -50, which Apply turns
  // back into +50.
  const Vector2 from = ToWindow(mouse_);
  mouse_ = position;
  const Vector2 to = ToWindow(mouse_);
  Push(InputEvent::MouseMotion(to.x, to.y, to.x - from.x, to.y - from.y));
}

void InputInjector::MouseMoveBy(Vector2 motion) {
  const Vector2 at = ToWindow(mouse_);  // a captured mouse stays where it is
  Push(InputEvent::MouseMotion(at.x, at.y, motion.x, -motion.y));
}

void InputInjector::MouseButton(int button, bool down) {
  const Vector2 at = ToWindow(mouse_);
  // The event carries the position because the system moves the mouse to wherever a button event
  // says it is.
  Push(InputEvent::MouseButton(down, SdlMouseButton(button), at.x, at.y));
}

void InputInjector::MouseDown(int button) { MouseButton(button, true); }
void InputInjector::MouseUp(int button) { MouseButton(button, false); }

void InputInjector::Click(Vector2 position, int button) {
  MouseMoveTo(position);
  MouseButton(button, true);
  MouseButton(button, false);
}

void InputInjector::Wheel(float steps) { Push(InputEvent::MouseWheel(0, steps)); }

void InputInjector::FingerEvent(InputEventType type, int finger, Vector2 position) {
  const InputSystem& in = input();
  // Normalises by the current size and flips y: on 1920x1080, (960, 270) becomes (0.5, 0.75),
  // which ApplyTouch maps back to (960, 270).
  Push(InputEvent::Touch(type, finger, position.x / float(in.screenWidth()), 1 - position.y / float(in.screenHeight())));
}

void InputInjector::TouchDown(int finger, Vector2 position) { FingerEvent(InputEventType::TouchDown, finger, position); }
void InputInjector::TouchMove(int finger, Vector2 position) { FingerEvent(InputEventType::TouchMotion, finger, position); }
void InputInjector::TouchUp(int finger, Vector2 position) { FingerEvent(InputEventType::TouchUp, finger, position); }
void InputInjector::Tap(Vector2 position, int finger) {
  TouchDown(finger, position);
  TouchUp(finger, position);
}

// Queues the added event once per injector, ahead of the first axis or button event.
void InputInjector::EnsurePad() {
  if (padAdded_) return;
  padAdded_ = true;
  Push(InputEvent::Gamepad(InputEventType::GamepadAdded, INJECTED_PAD));
}

void InputInjector::GamepadAxis(int axis, float value) {
  EnsurePad();
  // Uses the same 32767 that ApplyGamepad divides by, so 1 comes back as exactly 1, while 0.5 is
  // cut to 16383 and comes back slightly smaller.
  const int raw = static_cast<int>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
  Push(InputEvent::Gamepad(InputEventType::GamepadAxis, INJECTED_PAD, axis, raw));
}

void InputInjector::GamepadButton(int button, bool down) {
  EnsurePad();
  Push(InputEvent::Gamepad(down ? InputEventType::GamepadButtonDown : InputEventType::GamepadButtonUp, INJECTED_PAD, button));
}

// The text is copied into the event, since the caller's view may be gone by the time the frame
// begins.
void InputInjector::TypeText(std::string_view utf8) { Push(InputEvent::Text(std::string(utf8))); }
void InputInjector::LoseFocus() { Push(InputEvent::Focus(false)); }
void InputInjector::GainFocus() { Push(InputEvent::Focus(true)); }

void InputInjector::SetJoystick(Vector2 move) { input().controls().SetInjectedMove(move); }
void InputInjector::ReleaseJoystick() { input().controls().SetInjectedMove(std::nullopt); }
void InputInjector::Look(Vector2 pixels) { input().controls().AddInjectedLook(pixels); }
void InputInjector::PressButton(std::string_view name) { input().controls().PressInjected(name); }
void InputInjector::ReleaseButton(std::string_view name) { input().controls().ReleaseInjected(name); }
void InputInjector::TapButton(std::string_view name) {
  PressButton(name);
  ReleaseButton(name);
}

}  // namespace engine

