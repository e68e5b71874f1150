#pragma once
// Lays out styled runs inside a box: greedy word wrap (a word longer than the line breaks
// between characters), explicit line breaks, kerning, per-line horizontal alignment and vertical
// alignment of the block. Glyphs are rasterised at the pixel size the text will be shown at.
// Truncation drops lines that do not fit the box's height, except the first, so a box drawn a
// little too small still shows something.

#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {

class FontLibrary;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  UiRect box;          // in canvas units
  float scale = 1;     // pixels per canvas unit
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

struct PlacedGlyph {
  UiRect rect;  // canvas units, in the box's space
  int atlasX = 0, atlasY = 0, width = 0, height = 0;
  Color color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int lineCount = 0;
  Vector2 size{0};  // the laid-out block: widest line and total height, canvas units
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, FontLibrary& fonts);

// Width of the text on one line per explicit line break (no wrapping), canvas units.
float MeasureUnwrappedWidth(const std::vector<TextRun>& runs, float scale, FontLibrary& fonts);

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
