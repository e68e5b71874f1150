/*
 * Turns styled runs into positioned glyphs: Flatten makes one list of characters with their
 * glyphs, BreakLines cuts it into index ranges, MeasureLineHeights sizes those, and LayoutText
 * places what fits. Work is done in screen pixels, with font sizes rounded to whole pixels, and
 * divided by the scale only at the end to give canvas units. Lines refer to the character list by
 * index, so it must not change once they are made.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/ui/font_library.h"

namespace engine::ui {

namespace {

struct Char {
  char32_t cp = 0;
  FontFace face = FontFace::Regular;
  int pixelSize = 1;
  Color color;
  float advance = 0;
  float kerning = 0;  // against the previous character, dropped at the start of a line
  // Stays null for a newline. BreakLines leaves newlines out of its line ranges, which is why
  // LayoutText can use the pointer unchecked.
  const GlyphInfo* glyph = nullptr;
};

// The no-break space is not listed, so lines do not break at it.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool IsNewline(char32_t c) { return c == U'\n'; }

std::vector<Char> Flatten(const std::vector<TextRun>& runs, float scale, FontLibrary& fonts) {
  std::vector<Char> chars;
  for (const TextRun& run : runs) {
    const int pixelSize = std::max(1, int(std::lround(run.style.size * scale)));
    const FontFace face = run.style.bold ? FontFace::Bold : FontFace::Regular;
    for (char32_t cp : DecodeUtf8(run.text)) {
      // Dropped so that a "\r\n" pair counts as one line break.
      if (cp == U'\r') continue;
      Char c{cp, face, pixelSize, run.style.color};
      if (!IsNewline(cp)) {
        // A tab borrows the space's glyph and width. The pointer is read after further Glyph
        // calls, so references from the library have to stay valid while more glyphs are added.
        c.glyph = &fonts.Glyph(face, pixelSize, cp == U'\t' ? U' ' : cp);
        c.advance = c.glyph->advance;
        const Char* previous = chars.empty() ? nullptr : &chars.back();
        // Kerning pairs belong to one font at one size, so none applies where the style changes or
        // after a newline.
        if (previous && previous->face == face && previous->pixelSize == pixelSize && !IsNewline(previous->cp)) {
          c.kerning = fonts.Kerning(face, pixelSize, previous->cp, cp);
        }
      }
      chars.push_back(c);
    }
  }
  return chars;
}

struct Line {
  size_t begin = 0, end = 0;  // end excludes trailing spaces
  float width = 0;
  float ascent = 0, height = 0;
};

float Width(const std::vector<Char>& chars, size_t begin, size_t end) {
  float w = 0;
  // Skips the first character's kerning just as the drawing loop does; if the two differed,
  // centered and right-aligned lines would be off.
  for (size_t i = begin; i < end; ++i) w += chars[i].advance + (i > begin ? chars[i].kerning : 0);
  return w;
}

void PushLine(std::vector<Line>& lines, const std::vector<Char>& chars, size_t begin, size_t end) {
  while (end > begin && IsSpace(chars[end - 1].cp)) --end;
  // Trailing spaces are already trimmed, so they do not shift centered or right-aligned text.
  // Ascent and height stay 0 until MeasureLineHeights runs.
  lines.push_back({begin, end, Width(chars, begin, end)});
}

std::vector<Line> BreakLines(const std::vector<Char>& chars, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  size_t lineStart = 0;
  size_t lastSpace = SIZE_MAX;
  float width = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (IsNewline(c.cp)) {
      PushLine(lines, chars, lineStart, i);
      lineStart = i + 1, lastSpace = SIZE_MAX, width = 0;
      continue;
    }
    const float step = c.advance + (i > lineStart ? c.kerning : 0);
    // Spaces never start a wrap; they may hang over the edge and are trimmed later. Requiring i >
    // lineStart leaves at least one character on each wrapped line, even in a box of no width, and
    // the 0.01 absorbs rounding.
    if (wrap && !IsSpace(c.cp) && i > lineStart && width + step > maxWidth + 0.01f) {
      // With characters 10 wide and a limit of 50, "abc def" overflows at 'e': the line ends at
      // the space, the next starts at 'd', and the width restarts at 10.
      if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
        PushLine(lines, chars, lineStart, lastSpace);
        lineStart = lastSpace + 1;
      } else {
        PushLine(lines, chars, lineStart, i);  // one word wider than the line
        lineStart = i;
      }
      lastSpace = SIZE_MAX;
      width = Width(chars, lineStart, i);
    }
    if (IsSpace(c.cp)) lastSpace = i;
    // Kerning is checked again instead of reusing step, because a break may have made this
    // character the first of its line.
    width += c.advance + (i > lineStart ? c.kerning : 0);
  }
  // Runs even when nothing is left, so empty text has one line and text ending in a newline gets
  // an empty last line.
  PushLine(lines, chars, lineStart, chars.size());
  return lines;
}

// Asks the library once per face and size during a layout. Map entries do not move, so a returned
// reference survives later lookups.
class MetricsCache {
 public:
  explicit MetricsCache(FontLibrary& fonts) : fonts_(fonts) {}
  const FontMetrics& Get(FontFace face, int pixelSize) {
    auto key = std::make_pair(int(face), pixelSize);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, fonts_.Metrics(face, pixelSize)).first;
    return it->second;
  }

 private:
  FontLibrary& fonts_;
  std::map<std::pair<int, int>, FontMetrics> cache_;
};

void MeasureLineHeights(std::vector<Line>& lines, const std::vector<Char>& chars, const TextRun* firstRun,
                        float scale, float spacing, MetricsCache& metrics) {
  const int basePixels = firstRun ? std::max(1, int(std::lround(firstRun->style.size * scale))) : 1;
  const FontFace baseFace = firstRun && firstRun->style.bold ? FontFace::Bold : FontFace::Regular;
  for (Line& line : lines) {
    // A line takes the tallest font on it; an empty line the font of the text's start.
    float ascent = 0, height = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const FontMetrics& m = metrics.Get(chars[i].face, chars[i].pixelSize);
      ascent = std::max(ascent, m.ascent);
      height = std::max(height, m.lineHeight);
    }
    if (line.begin == line.end) {
      const FontMetrics& m = metrics.Get(baseFace, basePixels);
      ascent = m.ascent, height = m.lineHeight;
    }
    line.ascent = ascent;
    // Spacing stretches the step to the next line but not the ascent, so the first baseline keeps
    // its distance from the top of the text block.
    line.height = height * spacing;
  }
}

// Relies on the anchors being numbered row by row, three to a row: index 5 is column 2 of row 1,
// giving 1 horizontally and 0.5 vertically.
float AlignFraction(TextAnchor a, bool horizontal) {
  const int index = static_cast<int>(a);
  return float(horizontal ? index % 3 : index / 3) * 0.5f;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one. E2
    // 82 AC has length 3 and builds 0x2, 0x82, then 0x20AC.
    const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    bool ok = length > 0 && i + size_t(length) <= text.size();
    char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k < length; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + size_t(k)]);
      ok = (cont >> 6) == 0x2;
      cp = (cp << 6) | (cont & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only one byte is skipped, so a valid character right behind it is still
    // decoded.
    i += ok ? size_t(length) : 1;
  }
  return out;
}

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, FontLibrary& fonts) {
  TextLayout layout;
  const float scale = settings.scale > 0 ? settings.scale : 1;
  const std::vector<Char> chars = Flatten(runs, scale, fonts);
  const float boxWidth = settings.box.width * scale, boxHeight = settings.box.height * scale;
  std::vector<Line> lines = BreakLines(chars, boxWidth, settings.horizontalOverflow == HorizontalWrapMode::Wrap);
  MetricsCache metrics(fonts);
  MeasureLineHeights(lines, chars, runs.empty() ? nullptr : &runs.front(), scale, settings.lineSpacing, metrics);

  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    float total = 0;
    size_t keep = 0;
    while (keep < lines.size() && (keep == 0 || total + lines[keep].height <= boxHeight + 0.5f)) total += lines[keep++].height;
    lines.resize(keep);
  }
  // Measured after truncation, so dropped lines do not affect the vertical alignment. Text of 40
  // centered in a box of 100 starts 30 below the top; text taller than the box spills over both
  // edges equally.
  float totalHeight = 0, widest = 0;
  for (const Line& line : lines) totalHeight += line.height, widest = std::max(widest, line.width);

  // Pixels from the box's top-left corner, y up.
  float lineTop = -(boxHeight - totalHeight) * AlignFraction(settings.alignment, false);
  const float horizontal = AlignFraction(settings.alignment, true);
  for (const Line& line : lines) {
    const float baseline = lineTop - line.ascent;
    float pen = (boxWidth - line.width) * horizontal;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars[i];
      if (i > line.begin) pen += c.kerning;
      const GlyphInfo& g = *c.glyph;
      // Glyphs without a bitmap, such as spaces, get no quad but still advance the pen.
      if (g.width > 0) {
        const float x = pen + g.left, top = baseline + g.top;
        PlacedGlyph placed;
        // Glyph offsets count up from the baseline, while the rectangle wants its bottom edge,
        // hence top minus height, measured from the box's top.
        placed.rect = {settings.box.x + x / scale, settings.box.yMax() + (top - float(g.height)) / scale,
                       float(g.width) / scale, float(g.height) / scale};
        placed.atlasX = g.atlasX, placed.atlasY = g.atlasY, placed.width = g.width, placed.height = g.height;
        placed.color = c.color;
        layout.glyphs.push_back(placed);
      }
      pen += c.advance;
    }
    lineTop -= line.height;
  }
  layout.lineCount = int(lines.size());
  layout.size = Vector2(widest, totalHeight) / scale;
  return layout;
}

float MeasureUnwrappedWidth(const std::vector<TextRun>& runs, float scale, FontLibrary& fonts) {
  if (scale <= 0) scale = 1;
  const std::vector<Char> chars = Flatten(runs, scale, fonts);
  float widest = 0;
  // With wrapping off the limit of 0 is ignored; only newlines split the text, so the result is
  // its widest written line.
  for (const Line& line : BreakLines(chars, 0, false)) widest = std::max(widest, line.width);
  return widest / scale;
}

}  // namespace engine::ui
