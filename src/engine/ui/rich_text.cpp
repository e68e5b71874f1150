/*
 * Cuts a marked-up string into pieces and hands each one to a callback with the style in force, so
 * one walker serves both the styled runs and the plain read-out. ReadTag decides whether the text
 * between two brackets is a tag and which style results; Walk holds the current style and the
 * stack of open tags. Pieces arrive in their original order, and a rejected tag goes through the
 * same callback as ordinary characters.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

namespace engine::ui {

namespace {

enum class TagKind { Size, Color, Bold };

struct Tag {
  TagKind kind;
  bool closing = false;
  TextStyle applied;  // for an opening tag: the style it sets
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The size check keeps a lone quote character from counting as both its own opening and closing
  // quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// The whole value must be one positive, finite number. from_chars stops at the first character it
// cannot use, so "12px" fails the end check, and "%" alone leaves nothing to parse. With current =
// 14, "150%" gives 14 * 150 / 100 = 21.
std::optional<float> ParseSize(std::string_view value, float current) {
  const bool percent = !value.empty() && value.back() == '%';
  if (percent) value.remove_suffix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number <= 0) {
    return std::nullopt;
  }
  return percent ? current * number / 100.0f : number;
}

// Reads the tag in `body` (the text between '<' and '>') against the current style.
std::optional<Tag> ReadTag(std::string_view body, const TextStyle& current) {
  const size_t eq = body.find('=');
  const std::string name = Lower(body.substr(0, eq));
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : Unquote(body.substr(eq + 1));
  const bool hasValue = eq != std::string_view::npos;
  if (name == "/size" || name == "/color" || name == "/b") {
    if (hasValue) return std::nullopt;
    const TagKind kind = name == "/size" ? TagKind::Size : name == "/color" ? TagKind::Color : TagKind::Bold;
    return Tag{kind, true, {}};
  }
  // Starts from a copy of the current style, so the tag changes only its own field and inherits
  // the rest from the tags around it.
  Tag tag{TagKind::Bold, false, current};
  if (name == "b" && !hasValue) {
    tag.applied.bold = true;
    return tag;
  }
  if (name == "size" && hasValue) {
    const std::optional<float> size = ParseSize(value, current.size);
    if (!size) return std::nullopt;
    tag.kind = TagKind::Size;
    tag.applied.size = *size;
    return tag;
  }
  if (name == "color" && hasValue) {
    const std::optional<Color> color = ParseColor(value);
    if (!color) return std::nullopt;
    tag.kind = TagKind::Color;
    tag.applied.color = *color;
    return tag;
  }
  return std::nullopt;
}

// Open tags, innermost last; each remembers the style it replaced so closing restores it.
struct OpenTag {
  TagKind kind;
  TextStyle before;
};

// Walks the text calling `plain(text, style)` for text and the style after each tag.
template <class Plain>
void Walk(std::string_view text, const TextStyle& base, Plain plain) {
  std::vector<OpenTag> open;
  TextStyle style = base;
  size_t i = 0;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    const size_t gt = lt == std::string_view::npos ? lt : text.find('>', lt + 1);
    if (gt == std::string_view::npos) {
      plain(text.substr(i), style);
      return;
    }
    // A '<' inside the candidate tag means the first '<' was plain text.
    const size_t innerLt = text.find('<', lt + 1);
    // In "1 < 2 " followed by a bold tag, the first '<' would pair with the bold tag's '>'.
    // Everything up to the second '<' is passed on as text and the walk resumes there, so the real
    // tag is still read.
    if (innerLt != std::string_view::npos && innerLt < gt) {
      plain(text.substr(i, innerLt - i), style);
      i = innerLt;
      continue;
    }
    plain(text.substr(i, lt - i), style);
    const std::string_view whole = text.substr(lt, gt - lt + 1);
    const std::optional<Tag> tag = ReadTag(whole.substr(1, whole.size() - 2), style);
    if (tag && !tag->closing) {
      open.push_back({tag->kind, style});
      style = tag->applied;
    } else if (tag) {
      // Searches from the innermost tag outwards, so nested sizes unwind one level per closing
      // tag.
      auto it = std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& o) { return o.kind == tag->kind; });
      if (it == open.rend()) {
        plain(whole, style);  // nothing of that kind is open
      } else {
        // Restore only what this kind changed, so overlapping tags of other kinds survive.
        if (tag->kind == TagKind::Size) style.size = it->before.size;
        if (tag->kind == TagKind::Color) style.color = it->before.color;
        if (tag->kind == TagKind::Bold) style.bold = it->before.bold;
        // A reverse iterator's base() is one element further on, so stepping once before taking it
        // erases the very entry found. Tags opened later stay on the stack.
        open.erase(std::next(it).base());
      }
    } else {
      plain(whole, style);
    }
    i = gt + 1;
  }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  Walk(text, base, [&](std::string_view piece, const TextStyle& style) {
    if (piece.empty()) return;
    // Rejected tags arrive as pieces of their own; joining equal styles puts them back into one
    // run with the text around them.
    if (!runs.empty() && runs.back().style == style) {
      runs.back().text += piece;
    } else {
      runs.push_back({std::string(piece), style});
    }
  });
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // Whether a tag is accepted does not depend on the current style, so a default base gives the
  // right text.
  Walk(text, TextStyle{}, [&](std::string_view piece, const TextStyle&) { out += piece; });
  return out;
}

}  // namespace engine::ui
