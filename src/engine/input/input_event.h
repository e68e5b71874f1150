#pragma once
// Raw input as the desktop window delivers it, without any SDL type: the window layer maps each
// SDL event to one InputEvent and hands it to PushInputEvent (or InputSystem::Push). Numbers are
// SDL's own (scancodes, mouse buttons, game-controller axes and buttons), so the mapping is 1:1.
//
// Coordinates here are the window's: pixels with the origin at the TOP-LEFT and y going down,
// touches normalised to 0..1 the same way (as SDL reports them). The input system turns them into
// the game's screen space (pixels, origin bottom-left, y up).
//
// The window layer should drop SDL's synthetic mouse events for touches (which == SDL_TOUCH_MOUSEID)
// and key repeats; both would only double what the touch and key events already say.

#include <cstdint>
#include <string>

namespace engine {

enum class InputEventType : uint8_t {
  KeyDown,            // code = scancode
  KeyUp,              // code = scancode
  MouseMotion,        // x, y = window pixels; dx, dy = relative motion (SDL's xrel, yrel)
  MouseButtonDown,    // code = SDL button (1 left, 2 middle, 3 right, 4, 5); x, y = window pixels
  MouseButtonUp,      // as MouseButtonDown
  MouseWheel,         // dx, dy = wheel steps; dy > 0 is away from the user
  TouchDown,          // id = finger; x, y = normalised 0..1
  TouchMotion,        // as TouchDown
  TouchUp,            // as TouchDown
  GamepadAdded,       // id = joystick instance id
  GamepadRemoved,     // id = joystick instance id
  GamepadAxis,        // id = instance id; code = SDL_GameControllerAxis; value = -32768..32767
  GamepadButtonDown,  // id = instance id; code = SDL_GameControllerButton
  GamepadButtonUp,    // as GamepadButtonDown
  TextInput,          // text = UTF-8
  FocusLost,
  FocusGained,
  ScreenResized,      // x, y = drawable width and height in pixels
};

struct InputEvent {
  InputEventType type = InputEventType::FocusGained;
  int code = 0;
  int64_t id = 0;
  float x = 0, y = 0;
  float dx = 0, dy = 0;
  int value = 0;
  std::string text;

  static InputEvent Key(bool down, int scancode) {
    return Make(down ? InputEventType::KeyDown : InputEventType::KeyUp, scancode);
  }
  static InputEvent MouseMotion(float x, float y, float dx, float dy) {
    InputEvent e = Make(InputEventType::MouseMotion);
    e.x = x, e.y = y, e.dx = dx, e.dy = dy;
    return e;
  }
  static InputEvent MouseButton(bool down, int sdlButton, float x, float y) {
    InputEvent e = Make(down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp, sdlButton);
    e.x = x, e.y = y;
    return e;
  }
  static InputEvent MouseWheel(float dx, float dy) {
    InputEvent e = Make(InputEventType::MouseWheel);
    e.dx = dx, e.dy = dy;
    return e;
  }
  static InputEvent Touch(InputEventType type, int64_t finger, float nx, float ny) {
    InputEvent e = Make(type, 0, finger);
    e.x = nx, e.y = ny;
    return e;
  }
  static InputEvent Gamepad(InputEventType type, int64_t instance, int code = 0, int value = 0) {
    InputEvent e = Make(type, code, instance);
    e.value = value;
    return e;
  }
  static InputEvent Text(std::string utf8) {
    InputEvent e = Make(InputEventType::TextInput);
    e.text = std::move(utf8);
    return e;
  }
  static InputEvent Focus(bool gained) { return Make(gained ? InputEventType::FocusGained : InputEventType::FocusLost); }
  static InputEvent Resized(int width, int height) {
    InputEvent e = Make(InputEventType::ScreenResized);
    e.x = float(width), e.y = float(height);
    return e;
  }

 private:
  static InputEvent Make(InputEventType type, int code = 0, int64_t id = 0) {
    InputEvent e;
    e.type = type, e.code = code, e.id = id;
    return e;
  }
};

class Engine;

// Queues `event` for the input system of `engine` (installing it if needed); it takes effect
// when the next frame begins.
void PushInputEvent(Engine& engine, InputEvent event);

}  // namespace engine
