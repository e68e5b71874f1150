/*
 * Turns a key code into the text a player reads. Runs of consecutive codes (letters, digits,
 * function keys, keypad digits) are computed by offset from the first of the run; other keys are
 * looked up in a table, and a code found in neither gets a numbered fallback.
 */
#include "engine/input/key.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

namespace {
// The size must equal the number of rows: spare slots would hold code 0 with an empty name, and
// KeyName would then return an empty string for Key::None instead of "Key 0".
constexpr std::array<std::pair<Key, std::string_view>, 36> kNamedKeys{{
    {Key::Return, "Return"},       {Key::Escape, "Escape"},         {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},             {Key::Space, "Space"},           {Key::Minus, "-"},
    {Key::Equals, "="},            {Key::LeftBracket, "["},         {Key::RightBracket, "]"},
    {Key::Backslash, "\\"},        {Key::Semicolon, ";"},           {Key::Apostrophe, "'"},
    {Key::Grave, "`"},             {Key::Comma, ","},               {Key::Period, "."},
    {Key::Slash, "/"},             {Key::CapsLock, "Caps Lock"},    {Key::Insert, "Insert"},
    {Key::Home, "Home"},           {Key::PageUp, "Page Up"},        {Key::Delete, "Delete"},
    {Key::End, "End"},             {Key::PageDown, "Page Down"},    {Key::RightArrow, "Right"},
    {Key::LeftArrow, "Left"},      {Key::DownArrow, "Down"},        {Key::UpArrow, "Up"},
    {Key::KeypadEnter, "Keypad Enter"}, {Key::LeftControl, "Left Ctrl"}, {Key::LeftShift, "Left Shift"},
    {Key::LeftAlt, "Left Alt"},    {Key::LeftGui, "Left Super"},    {Key::RightControl, "Right Ctrl"},
    {Key::RightShift, "Right Shift"}, {Key::RightAlt, "Right Alt"}, {Key::RightGui, "Right Super"},
}};
}  // namespace

std::string KeyName(Key key) {
  const int code = static_cast<int>(key);
  // W is 26 and A is 4, so the offset 22 from 'A' gives "W".
  if (key >= Key::A && key <= Key::Z) return std::string(1, char('A' + (code - int(Key::A))));
  if (key >= Key::Alpha1 && key <= Key::Alpha9) return std::string(1, char('1' + (code - int(Key::Alpha1))));
  // Zero follows nine in the scancodes, so the run starting at '1' cannot produce it.
  if (key == Key::Alpha0) return "0";
  if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(code - int(Key::F1) + 1);
  if (key >= Key::Keypad1 && key <= Key::Keypad9) return "Keypad " + std::to_string(code - int(Key::Keypad1) + 1);
  for (const auto& [k, name] : kNamedKeys) {
    if (k == key) return std::string(name);
  }
  return "Key " + std::to_string(code);
}

}  // namespace engine
