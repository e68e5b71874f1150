#pragma once
// A text label: a string (rich text unless switched off) in a size and colour, aligned in the
// element's rectangle, wrapped or not, truncated or not. Labels are no raycast targets by
// default, so text laid over the game does not swallow the look drag; buttons get their touches
// through their background image.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 14;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  float lineSpacing = 1;

  void Populate(UiMesh& mesh, const UiRect& rect, Color modulate, UiBuildContext& context) override;
  Vector2 PreferredSize(UiBuildContext& context) override;

  // Laid out in the element's current rectangle on the current screen (what is drawn).
  const TextLayout& Layout();
  float preferredWidth();
  float preferredHeight();

 private:
  const TextLayout& LayoutIn(const UiRect& rect, UiBuildContext& context);
  UiBuildContext Context();

  // The inputs of the layout held in `layout_`; it is redone when any of them changes.
  std::string laidText_;
  TextStyle laidStyle_;
  bool laidRich_ = true;
  TextLayoutSettings laidSettings_;
  std::vector<TextRun> runs_;
  TextLayout layout_;
  bool laidOut_ = false;
};

}  // namespace engine::ui
