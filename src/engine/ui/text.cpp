/*
 * Lays out a label's string and emits one textured quad per glyph. Drawing and measuring share a
 * single cached layout, which LayoutIn redoes only when the text, style or layout settings differ
 * from those it was made with.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// The returned reference points at the cache, so the next call with other inputs overwrites what
// it shows. The color belongs to the compared style because the placed glyphs carry it.
const TextLayout& Text::LayoutIn(const UiRect& rect, UiBuildContext& context) {
  const TextStyle style{fontSize, color, fontStyle == FontStyle::Bold};
  const TextLayoutSettings settings{rect, context.scale, alignment, horizontalOverflow, verticalOverflow, lineSpacing};
  if (laidOut_ && laidText_ == text && laidStyle_ == style && laidRich_ == richText && laidSettings_ == settings) {
    return layout_;
  }
  runs_ = richText ? ParseRichText(text, style) : std::vector<TextRun>{{text, style}};
  layout_ = LayoutText(runs_, settings, context.fonts);
  laidText_ = text, laidStyle_ = style, laidRich_ = richText, laidSettings_ = settings, laidOut_ = true;
  return layout_;
}

void Text::Populate(UiMesh& mesh, const UiRect& rect, Color modulate, UiBuildContext& context) {
  const TextLayout& layout = LayoutIn(rect, context);
  // After the layout: it may have grown the atlas.
  const UiBitmap& atlas = context.fonts.atlas();
  const float aw = float(atlas.width), ah = float(atlas.height);
  for (const PlacedGlyph& g : layout.glyphs) {
    // Atlas pixels become fractions of its current size, so cached glyphs stay right after growth:
    // a glyph at x 64 has u 0.125 in an atlas 512 wide and 0.0625 in one 1024 wide.
    const UiRect uv{float(g.atlasX) / aw, float(g.atlasY) / ah, float(g.width) / aw, float(g.height) / ah};
    // The modulate color is applied here rather than in the layout, so fading a label does not lay
    // it out again.
    mesh.Quad(g.rect, uv, g.color * modulate, {UiTextureKind::GlyphAtlas});
  }
}

UiBuildContext Text::Context() {
  UiSystem& ui = InstallUi(gameObject().engine());
  const Canvas* canvas = rectTransform().rootCanvas();
  return {ui.fonts(), ui.pictureLibrary(), canvas ? canvas->ScaleFactor() : 1.0f};
}

const TextLayout& Text::Layout() {
  UiBuildContext context = Context();
  return LayoutIn(rectTransform().rect(), context);
}

Vector2 Text::PreferredSize(UiBuildContext& context) {
  const TextStyle style{fontSize, color, fontStyle == FontStyle::Bold};
  const std::vector<TextRun> runs = richText ? ParseRichText(text, style) : std::vector<TextRun>{{text, style}};
  // The width ignores wrapping, while the height comes from the layout in the current rectangle.
  // For wrapped text, set the rectangle's width before asking for the height.
  const float width = MeasureUnwrappedWidth(runs, context.scale, context.fonts);
  return {width, LayoutIn(rectTransform().rect(), context).size.y};
}

float Text::preferredWidth() {
  UiBuildContext context = Context();
  return PreferredSize(context).x;
}

float Text::preferredHeight() {
  UiBuildContext context = Context();
  return PreferredSize(context).y;
}

}  // namespace engine::ui
