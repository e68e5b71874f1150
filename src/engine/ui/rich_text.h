#pragma once
// Rich text: a string with inline tags that change the look of what follows.
//   <size=N>...</size>      font size N (canvas units), or N% of the size around it
//   <color=C>...</color>    C = #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name; quotes allowed
//   <b>...</b>              bold
// Tags nest; a closing tag ends the latest open tag of its kind, and tags left open run to the
// end. Anything else that looks like a tag (unknown names, bad values, a closing tag with nothing
// open, a '<' without '>') is ordinary text and shown as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/color.h"

namespace engine::ui {

struct TextStyle {
  float size = 14;
  Color color = Color::White();
  bool bold = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;  // UTF-8
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Consecutive text of the same style is one run; empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

// The text without any tags (what a plain-text read-out shows).
std::string StripRichText(std::string_view text);

}  // namespace engine::ui
