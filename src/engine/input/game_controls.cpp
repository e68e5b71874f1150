/*
 * Turns the input snapshot into one move vector, two look amounts and a set of named buttons.
 * Update is meant to run once a frame: each call uses up the injected look and moves the button
 * edges on by one step. Presses and injected input gather between calls, and the getters return
 * what the last Update worked out, apart from the resets. Bindings and sensitivities are read from
 * settings_ on each call, so a change counts from the next Update.
 */
#include "engine/input/game_controls.h"

#include <algorithm>

#include "engine/input/input_system.h"

namespace engine {

namespace {
// SDL game-controller axes.
constexpr int AXIS_LEFT_X = 0, AXIS_LEFT_Y = 1, AXIS_RIGHT_X = 2, AXIS_RIGHT_Y = 3;
constexpr float TRIGGER_HELD = 0.5f;

// Shortens only what is longer than 1, so a half-pushed stick stays half and a zero vector is
// never divided. (1,1) becomes about (0.71,0.71).
Vector2 ClampToUnitCircle(Vector2 v) {
  const float length = glm::length(v);
  return length > 1 ? v / length : v;
}
}  // namespace

void GameControls::Update(const InputSystem& input, float unscaledDeltaTime) {
  UpdateMove(input);
  UpdateLook(input, unscaledDeltaTime);
  UpdateButtons(input);
}

void GameControls::UpdateMove(const InputSystem& input) {
  // The reach follows the shorter side, so it is equal in both orientations: at 1920x1080 it is
  // 0.09 * 1080 = 97.2 pixels.
  const int shorterSide = std::min(input.screenWidth(), input.screenHeight());
  joystick_.Update(input.touches(), input.screenWidth(), settings_.joystickRadius * float(shorterSide),
                   settings_.joystickDeadZone);
  keyboardAxes_ = KeyboardAxes(input);
  gamepadMove_ = StickValue(input, AXIS_LEFT_X, AXIS_LEFT_Y);
  // In tie-break order: the first of equally strong sources wins.
  const std::pair<MoveSource, Vector2> candidates[] = {
      {MoveSource::Joystick, joystick_.value()},
      {MoveSource::Injected, injectedMove_ ? ClampToUnitCircle(*injectedMove_) : Vector2(0)},
      {MoveSource::Gamepad, gamepadMove_},
      {MoveSource::Keyboard, ClampToUnitCircle(keyboardAxes_)},  // a diagonal is no faster
  };
  move_ = Vector2(0);
  moveSource_ = MoveSource::None;
  float strongest = 0;
  for (const auto& [source, value] : candidates) {
    const float length = glm::length(value);
    // Strictly longer is needed to take over, which keeps the tie order and leaves the source at
    // None when all are centred. A pad at 0.5 loses to a held key at 1.
    if (length <= strongest) continue;
    strongest = length;
    move_ = value;
    moveSource_ = source;
  }
}

void GameControls::ResetJoystick() {
  joystick_.Reset();
  // A move that came from another source is left as it is.
  if (moveSource_ != MoveSource::Joystick) return;
  move_ = Vector2(0);
  moveSource_ = MoveSource::None;
}

Vector2 GameControls::KeyboardAxes(const InputSystem& input) const {
  auto held = [&](std::string_view name) {
    const ControlBinding* b = settings_.Find(name);
    return b && ((b->key != Key::None && input.GetKey(b->key)) || (b->fixedKey != Key::None && input.GetKey(b->fixedKey)));
  };
  // Opposite keys cancel to 0. Forward and right together give (1,1), which UpdateMove shortens
  // for the move but not for keyboardAxes_.
  return {float(held(control::MOVE_RIGHT)) - float(held(control::MOVE_LEFT)),
          float(held(control::MOVE_FORWARD)) - float(held(control::MOVE_BACK))};
}

Vector2 GameControls::StickValue(const InputSystem& input, int axisX, int axisY) const {
  // Pads report y down; the game's y is forward (move) and up (look).
  const Vector2 raw(input.GetGamepadAxis(axisX), -input.GetGamepadAxis(axisY));
  return ApplyRadialDeadZone(raw, settings_.gamepadDeadZone);
}

void GameControls::UpdateLook(const InputSystem& input, float unscaledDeltaTime) {
  touchLook_.Update(input.touches(), input.screenWidth());
  dragLook_ = touchLook_.delta() + injectedLook_;
  // Cleared once used; otherwise the same injected drag would turn the view again on each
  // following frame.
  injectedLook_ = Vector2(0);
  // The stick gives a rate, so it is scaled by time: fully over at 180 degrees per second, a 0.02
  // s frame turns 3.6 degrees.
  aimLook_ = StickValue(input, AXIS_RIGHT_X, AXIS_RIGHT_Y) * (settings_.gamepadLookSpeed() * unscaledDeltaTime);
  // Mouse motion is already a distance, so time plays no part: 10 pixels at 0.15 make 1.5 degrees.
  if (input.mouseCaptured()) aimLook_ += input.mouseMotion() * settings_.mouseSensitivity();
  if (settings_.invertY()) {
    dragLook_.y = -dragLook_.y;
    aimLook_.y = -aimLook_.y;
  }
}

// Any one input is enough. Mouse buttons and the wheel count only under capture, so a free pointer
// does not trigger controls.
bool GameControls::BindingHeld(const InputSystem& input, const ControlBinding& b) const {
  if (b.key != Key::None && input.GetKey(b.key)) return true;
  if (b.fixedKey != Key::None && input.GetKey(b.fixedKey)) return true;
  if (b.mouseButton >= 0 && input.mouseCaptured() && input.GetMouseButton(b.mouseButton)) return true;
  if (b.gamepadButton >= 0 && input.GetGamepadButton(b.gamepadButton)) return true;
  if (b.mouseWheel && input.mouseCaptured() && input.mouseScrollDelta().y != 0) return true;
  return b.gamepadTrigger >= 0 && input.GetGamepadAxis(b.gamepadTrigger) > TRIGGER_HELD;
}

void GameControls::UpdateButtons(const InputSystem& input) {
  // Creates an entry for each bound control, so the loop below also samples those that no
  // on-screen button has touched yet.
  for (const ControlBinding& b : settings_.bindings()) ButtonNamed(b.control);
  for (auto& [name, button] : buttons_) {
    button.screen.Sample();
    button.injected.Sample();
    const ControlBinding* binding = settings_.Find(name);
    const bool bound = binding && BindingHeld(input, *binding);
    // Edges come from the combined value: passing a hold from the key to the screen button without
    // a gap gives no second down edge.
    button.state.Set(bound || button.screen.held() || button.injected.held());
  }
}

bool GameControls::GetButton(std::string_view name) const {
  // A name never pressed or bound has no entry and reads as not held; asking does not create one.
  const Button* b = FindButton(name);
  return b && b->state.held();
}

bool GameControls::GetButtonDown(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->state.down();
}

bool GameControls::GetButtonUp(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->state.up();
}

GameControls::Button& GameControls::ButtonNamed(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  return it->second;
}

const GameControls::Button* GameControls::FindButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

// Drops the held sources but not the results: move_ and each button's state stay until the next
// Update, which then produces the up edges in the usual way.
void GameControls::ReleaseAll() {
  for (auto& [name, button] : buttons_) {
    button.screen.Release();
    button.injected.Release();
  }
  injectedMove_.reset();
  injectedLook_ = Vector2(0);
  joystick_.Reset();
  touchLook_.Reset();
}

}  // namespace engine
