/*
 * Builds the default control table, holds the player's changes to it and mirrors them in Prefs.
 * Load starts from the defaults and lays stored values on top, so a missing or unusable entry
 * leaves the default in place. Of each binding only the main key is stored; the fixed key, mouse
 * and pad parts come from the table. Lookups go through one linear search by control name.
 */
#include "engine/input/control_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace engine {

namespace {

// SDL game-controller numbering.
enum PadButton { PAD_A = 0, PAD_B = 1, PAD_X = 2, PAD_Y = 3, PAD_BACK = 4, PAD_START = 6, PAD_RIGHT_STICK = 8,
                 PAD_LEFT_SHOULDER = 9, PAD_RIGHT_SHOULDER = 10, PAD_UP = 11, PAD_DOWN = 12, PAD_LEFT = 13,
                 PAD_RIGHT = 14 };
enum PadTrigger { TRIGGER_LEFT = 4, TRIGGER_RIGHT = 5 };

// Here -1 means no such input. The values follow the field order of ControlBinding, so reordering
// its fields would silently mix up the integer ones.
ControlBinding Bind(std::string_view control, Key key, int padButton, int mouseButton = -1, int trigger = -1) {
  return {std::string(control), key, Key::None, mouseButton, padButton, trigger};
}

ControlBinding Wheel(ControlBinding binding) {
  binding.mouseWheel = true;
  return binding;
}

// The arrow goes into fixedKey, so it keeps working after the player rebinds the main key.
ControlBinding Move(std::string_view control, Key key, Key arrow) {
  return {std::string(control), key, arrow, -1, -1, -1};
}

std::vector<ControlBinding> DefaultBindings() {
  return {
      Bind(control::ATTACK, Key::F, PAD_RIGHT_SHOULDER, 0, TRIGGER_RIGHT),
      Bind(control::SCOPE, Key::V, -1, 1, TRIGGER_LEFT),
      Wheel(Bind(control::SWITCH_WEAPON, Key::C, PAD_Y)),
      Bind(control::JUMP, Key::Space, PAD_A),
      Bind(control::RELOAD, Key::R, PAD_X),
      Bind(control::SKILL_Q, Key::Q, PAD_LEFT_SHOULDER),
      Bind(control::SKILL_R, Key::E, PAD_B),
      // The boosters in the order the HUD shows them.
      Bind(control::FREEZE, Key::Alpha1, PAD_UP),
      Bind(control::SPEED, Key::Alpha2, PAD_RIGHT),
      Bind(control::VISION, Key::Alpha3, PAD_DOWN),
      Bind(control::INVISIBLE, Key::Alpha4, PAD_LEFT),
      Bind(control::BUFF_MAGAZINE, Key::Alpha5, PAD_RIGHT_STICK),
      Bind(control::TAB, Key::Tab, PAD_BACK),
      Bind(control::PAUSE, Key::Escape, PAD_START),
      Move(control::MOVE_FORWARD, Key::W, Key::UpArrow),
      Move(control::MOVE_BACK, Key::S, Key::DownArrow),
      Move(control::MOVE_LEFT, Key::A, Key::LeftArrow),
      Move(control::MOVE_RIGHT, Key::D, Key::RightArrow),
  };
}

// Degrees, not the pixel multipliers an older build stored under other names.
constexpr std::string_view MOUSE_SENSITIVITY_KEY = "Input.MouseDegreesPerPixel";
constexpr std::string_view GAMEPAD_LOOK_SPEED_KEY = "Input.GamepadDegreesPerSecond";
constexpr std::string_view INVERT_Y_KEY = "Input.InvertY";

// The control's name is part of the stored key, so renaming a control orphans the player's saved
// binding: "Jump" is kept under "Input.Key.Jump".
std::string BindingKey(std::string_view control) { return "Input.Key." + std::string(control); }

// Code 0 is refused here because Load gives it a meaning of its own.
bool IsUsableScancode(int code) { return code > 0 && code < KEY_COUNT; }

// Sensitivities must stay positive and finite, whatever a file or a slider says.
float SaneScale(float value, float fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }

// One template serves both lookups: a const list yields a const pointer, a mutable one a pointer
// that can be written through. The pointer aims into the vector and lasts only until the list is
// rebuilt.
template <class Bindings>
auto FindIn(Bindings& bindings, std::string_view control) -> decltype(&bindings.front()) {
  auto it = std::find_if(bindings.begin(), bindings.end(), [&](const ControlBinding& b) { return b.control == control; });
  return it == bindings.end() ? nullptr : &*it;
}

}  // namespace

// Touches memory only; stored values stay and come back with the next Load. Replacing the list
// invalidates pointers obtained from Find.
void ControlSettings::ResetToDefaults() {
  mouseSensitivity_ = DEFAULT_MOUSE_SENSITIVITY;
  gamepadLookSpeed_ = DEFAULT_GAMEPAD_LOOK_SPEED;
  invertY_ = false;
  bindings_ = DefaultBindings();
}

void ControlSettings::SetMouseSensitivity(float degreesPerPixel) {
  // A zero, negative or non-finite value keeps the current setting, which is then stored again.
  // With 0.15 set, passing -1 leaves 0.15.
  mouseSensitivity_ = SaneScale(degreesPerPixel, mouseSensitivity_);
  Prefs::SetFloat(MOUSE_SENSITIVITY_KEY, mouseSensitivity_);
}

void ControlSettings::SetGamepadLookSpeed(float degreesPerSecond) {
  gamepadLookSpeed_ = SaneScale(degreesPerSecond, gamepadLookSpeed_);
  Prefs::SetFloat(GAMEPAD_LOOK_SPEED_KEY, gamepadLookSpeed_);
}

void ControlSettings::SetInvertY(bool invert) {
  invertY_ = invert;
  Prefs::SetInt(INVERT_Y_KEY, invert ? 1 : 0);
}

const ControlBinding* ControlSettings::Find(std::string_view control) const { return FindIn(bindings_, control); }

ControlBinding* ControlSettings::FindBinding(std::string_view control) { return FindIn(bindings_, control); }

Key ControlSettings::GetKeyBinding(std::string_view control) const {
  const ControlBinding* binding = Find(control);
  // Key::None stands both for an unbound control and for an unknown name.
  return binding ? binding->key : Key::None;
}

bool ControlSettings::SetKeyBinding(std::string_view control, Key key) {
  ControlBinding* binding = FindBinding(control);
  if (!binding) {
    Log::Warning("Controls: no control named '" + std::string(control) + "' to bind");
    return false;
  }
  // Other controls that already use this key keep it, so one key can drive several.
  binding->key = key;
  Prefs::SetInt(BindingKey(control), static_cast<int>(key));
  return true;
}

void ControlSettings::Load() {
  // Must come first: the defaults serve as fallbacks below, and bindings without a stored key keep
  // theirs.
  ResetToDefaults();
  // Checked twice over: a missing entry gives the default through GetFloat, and a stored but
  // unusable number gives it through SaneScale.
  mouseSensitivity_ = SaneScale(Prefs::GetFloat(MOUSE_SENSITIVITY_KEY, mouseSensitivity_), mouseSensitivity_);
  gamepadLookSpeed_ = SaneScale(Prefs::GetFloat(GAMEPAD_LOOK_SPEED_KEY, gamepadLookSpeed_), gamepadLookSpeed_);
  invertY_ = Prefs::GetInt(INVERT_Y_KEY, 0) != 0;
  for (ControlBinding& binding : bindings_) {
    const std::string key = BindingKey(binding.control);
    // Tells a key never stored, which keeps its default, from a stored 0, which clears it.
    if (!Prefs::HasKey(key)) continue;
    const int code = Prefs::GetInt(key, static_cast<int>(binding.key));
    // The range check comes before the cast, so an out-of-range number from the store never
    // becomes a Key.
    if (code == 0 || IsUsableScancode(code)) {
      binding.key = static_cast<Key>(code);  // 0: the player unbound it
    } else {
      Log::Problem("Controls: stored key " + std::to_string(code) + " for " + binding.control +
                   " is not a key; keeping " + KeyName(binding.key));
    }
  }
}

}  // namespace engine
