/*
 * Turns SDL events into the engine's input events and pushes them to an engine. TranslateEvent is
 * a stateless mapping that gives nothing for unwanted events, while the forwarder adds what needs
 * state: the list of open controllers. Forward handles a pad's arrival and removal first, then
 * passes the same event through TranslateEvent, so a removal closes the pad and is still reported.
 */
#include "render/sdl_input.h"

namespace render {

namespace {
using engine::InputEvent;
using engine::InputEventType;

std::optional<InputEvent> Window(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return InputEvent::Focus(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return InputEvent::Focus(false);
    // SDL sends this for every size change, by the user or by the program; handling
    // SDL_WINDOWEVENT_RESIZED too would report a user's resize twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED: return InputEvent::Resized(w.data1, w.data2);
    default: return std::nullopt;
  }
}

// Anything other than down or up counts as motion, so callers must pass only the three finger
// types.
InputEventType TouchType(Uint32 type) {
  if (type == SDL_FINGERDOWN) return InputEventType::TouchDown;
  if (type == SDL_FINGERUP) return InputEventType::TouchUp;
  return InputEventType::TouchMotion;
}
}  // namespace

std::optional<InputEvent> TranslateEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return std::nullopt;  // a held key is already held
      return InputEvent::Key(e.type == SDL_KEYDOWN, e.key.keysym.scancode);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the touch says it already
      return InputEvent::MouseMotion(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                     static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::MouseButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.button, static_cast<float>(e.button.x),
                                     static_cast<float>(e.button.y));
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports reversed signs; multiplying by -1 undoes that, so a flipped
      // preciseY of 1.5 becomes -1.5.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return InputEvent::MouseWheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      // SDL gives finger positions as fractions of the window, 0 to 1, unlike the window
      // coordinates of the mouse events above.
      return InputEvent::Touch(TouchType(e.type), static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
    case SDL_CONTROLLERDEVICEADDED:
      // The device index is not the instance id; opening the pad tells it (done by the loop).
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal, which already holds the instance id, so no lookup is needed.
      return InputEvent::Gamepad(InputEventType::GamepadRemoved, e.cdevice.which);
    case SDL_CONTROLLERAXISMOTION:
      return InputEvent::Gamepad(InputEventType::GamepadAxis, e.caxis.which, e.caxis.axis, e.caxis.value);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return InputEvent::Gamepad(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::GamepadButtonDown
                                                                     : InputEventType::GamepadButtonUp,
                                 e.cbutton.which, e.cbutton.button);
    case SDL_TEXTINPUT: return InputEvent::Text(e.text.text);
    case SDL_WINDOWEVENT: return Window(e.window);
    default: return std::nullopt;
  }
}

// Closing needs SDL's controller subsystem still running, so this object must go before SDL shuts
// down.
SdlInputForwarder::~SdlInputForwarder() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void SdlInputForwarder::Forward(engine::Engine& engine, const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // The event names a device index; the pad's other events name its instance id.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      pads_.push_back(pad);
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      engine::PushInputEvent(engine, InputEvent::Gamepad(InputEventType::GamepadAdded, id));
    }
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // The predicate runs once for each pad, so closing inside it releases each match once, just
    // before its pointer leaves the list.
    std::erase_if(pads_, [&e](SDL_GameController* pad) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
      SDL_GameControllerClose(pad);
      return true;
    });
  }
  // An added pad gives nothing here, so the announcement above is its only one.
  if (std::optional<InputEvent> translated = TranslateEvent(e)) engine::PushInputEvent(engine, std::move(*translated));
}

}  // namespace render
