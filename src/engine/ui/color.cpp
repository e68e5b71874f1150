/*
 * Turns colour text into RGBA floats in 0..1. A leading '#' sends the text to the hex parser
 * alone, and other text is only looked up among the names. Either way a failure comes back as an
 * empty optional.
 */
#include "engine/ui/color.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine::ui {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `count` hex digits of one channel each ("F" or "FF"); false on any non-digit.
bool ReadChannels(std::string_view hex, size_t digitsPerChannel, float* out, size_t channels) {
  for (size_t i = 0; i < channels; ++i) {
    int value = 0;
    for (size_t d = 0; d < digitsPerChannel; ++d) {
      const int digit = HexDigit(hex[i * digitsPerChannel + d]);
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    // Times 17 repeats the digit: 8 becomes 136, which is 0x88.
    if (digitsPerChannel == 1) value *= 17;  // "F" means "FF"
    out[i] = float(value) / 255.0f;
  }
  return true;
}

std::optional<Color> ParseHex(std::string_view hex) {
  const size_t n = hex.size();
  // Checking the length first makes n / digits exact (3, 4, 3 or 4 channels) and keeps
  // ReadChannels() inside the text, as it has no bounds check.
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const size_t digits = n <= 4 ? 1 : 2;
  // Alpha stays 1 when only three channels are given.
  float channels[4] = {1, 1, 1, 1};
  if (!ReadChannels(hex, digits, channels, n / digits)) return std::nullopt;
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

constexpr std::array<std::pair<std::string_view, unsigned>, 14> kNamedColors{{
    {"black", 0x000000FF}, {"blue", 0x0000FFFF}, {"green", 0x00FF00FF}, {"orange", 0xFFA500FF},
    {"purple", 0xA020F0FF}, {"red", 0xFF0000FF}, {"white", 0xFFFFFFFF}, {"yellow", 0xFFFF00FF},
    {"grey", 0x808080FF}, {"gray", 0x808080FF}, {"cyan", 0x00FFFFFF}, {"magenta", 0xFF00FFFF},
    {"lightblue", 0xADD8E6FF}, {"brown", 0xA52A2AFF},
}};

// Only `a` is lowered, so `b` must already be lower case, as the table's names are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes; hence the cast.
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
  for (const auto& [name, rgba] : kNamedColors) {
    if (EqualsIgnoringCase(text, name)) return Color::FromRgba32(rgba);
  }
  return std::nullopt;
}

}  // namespace engine::ui
