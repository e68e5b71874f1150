#pragma once
// Keys by their physical position: the numbers are SDL's scancodes, so the window layer passes
// SDL_Scancode values through unchanged and stored bindings survive keyboard layouts.

#include <string_view>

namespace engine {

inline constexpr int KEY_COUNT = 512;  // every scancode is below this

enum class Key : int {
  None = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha1 = 30, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Alpha0,
  Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
  Minus = 45, Equals = 46, LeftBracket = 47, RightBracket = 48, Backslash = 49,
  Semicolon = 51, Apostrophe = 52, Grave = 53, Comma = 54, Period = 55, Slash = 56,
  CapsLock = 57,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen = 70, ScrollLock = 71, Pause = 72, Insert = 73, Home = 74, PageUp = 75,
  Delete = 76, End = 77, PageDown = 78,
  RightArrow = 79, LeftArrow = 80, DownArrow = 81, UpArrow = 82,
  KeypadDivide = 84, KeypadMultiply = 85, KeypadMinus = 86, KeypadPlus = 87, KeypadEnter = 88,
  Keypad1 = 89, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0,
  KeypadPeriod = 99,
  LeftControl = 224, LeftShift = 225, LeftAlt = 226, LeftGui = 227,
  RightControl = 228, RightShift = 229, RightAlt = 230, RightGui = 231,
};

// A short readable name for settings screens ("W", "Space", "Left Shift"); "Key 123" for a
// scancode without a name here.
std::string KeyName(Key key);

}  // namespace engine
