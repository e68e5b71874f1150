/*
 * Builds the interface pieces in layers. Element and Fill make and place a bare child object;
 * Panel, Picture and the labels add one drawing component to it; the buttons and the bar are put
 * together from those. Both button kinds start from ButtonBase, which gives them their background,
 * tints and click handler, and then add children under fixed names. Those names matter, because
 * CaptionOf finds a caption by looking for "Label". The returned references point at components on
 * the new objects, so they last only as long as those objects do.
 */
#include "ui/framework/widgets.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "ui/framework/ui_theme.h"

namespace hh::widgets {

namespace {

// Gap in canvas units between the track's edge and the fill, on each side.
constexpr float BAR_INSET = 5;
constexpr float ICON_SHARE = 0.52f;  // of an icon button's height, when it also has a caption

// Dark ink goes on the Primary colour only; the other styles take white.
Color CaptionColor(ButtonStyle style) { return style == ButtonStyle::Primary ? theme::TEXT_DARK : theme::TEXT; }

// The background, button and tints every button shares.
engine::ui::Button& ButtonBase(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                               ButtonStyle style, std::function<void()> onClick) {
  // No sprite is passed, so Panel's default rounded one is used, coloured by the style.
  engine::ui::Image& background = Panel(parent, std::move(name), anchor, position, size, StyleColor(style));
  auto& button = background.gameObject().AddComponent<engine::ui::Button>();
  // Values above 1 brighten the style's colour a little under the pointer, so one set of tints
  // serves every style.
  button.colors.highlightedColor = Color{1.08f, 1.08f, 1.08f, 1};
  button.colors.disabledColor = Color{0.55f, 0.55f, 0.55f, 0.7f};
  // An empty function is left out, since calling one would throw; a button may be made without a
  // handler and subscribed to later.
  if (onClick) button.onClick.Subscribe(std::move(onClick));
  return button;
}

}  // namespace

Color StyleColor(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return theme::PRIMARY;
    case ButtonStyle::Secondary: return theme::SECONDARY;
    case ButtonStyle::Video: return theme::VIDEO;
    case ButtonStyle::Danger: return theme::DANGER;
    case ButtonStyle::Muted: return theme::MUTED;
  }
  // Reached only by a value outside the enum. The switch has no default, which lets a compiler
  // warn when a new style is not handled.
  return theme::SECONDARY;
}

GameObject& Element(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& element = engine::ui::CreateElement(parent, std::move(name));
  // The anchor is passed a second time as the pivot, so a corner anchor keeps the element inside
  // its parent when the position points inward.
  engine::ui::RectOf(element).Place(anchor, position, size, anchor);
  return element;
}

GameObject& Fill(GameObject& parent, std::string name) {
  GameObject& element = engine::ui::CreateElement(parent, std::move(name));
  engine::ui::RectOf(element).Stretch();
  return element;
}

engine::ui::Image& Panel(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                         Color color, std::string sprite) {
  auto& image = Element(parent, std::move(name), anchor, position, size).AddComponent<engine::ui::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  // Tests the stored sprite, because the parameter has been moved from by now. Slicing keeps the
  // corners from stretching with the size; a solid fill has none to keep.
  if (!image.sprite.empty()) image.type = engine::ui::ImageType::Sliced;
  return image;
}

engine::ui::Image& Picture(GameObject& parent, std::string name, std::string sprite, Vector2 anchor,
                           Vector2 position, Vector2 size, Color color) {
  auto& image = Element(parent, std::move(name), anchor, position, size).AddComponent<engine::ui::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Pictures take no pointer, so an icon on a button does not get in the way of the click.
  image.raycastTarget = false;
  return image;
}

engine::ui::Text& Label(GameObject& parent, std::string name, std::string text, Vector2 anchor, Vector2 position,
                        Vector2 size, float fontSize, Color color, engine::ui::TextAnchor alignment) {
  auto& label = Element(parent, std::move(name), anchor, position, size).AddComponent<engine::ui::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.fontStyle = engine::ui::FontStyle::Bold;
  label.alignment = alignment;
  label.color = color;
  return label;
}

engine::ui::Text& FillLabel(GameObject& parent, std::string name, std::string text, float fontSize, Color color) {
  auto& label = Fill(parent, std::move(name)).AddComponent<engine::ui::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.fontStyle = engine::ui::FontStyle::Bold;
  label.alignment = engine::ui::TextAnchor::MiddleCenter;
  label.color = color;
  return label;
}

engine::ui::Button& TextButton(GameObject& parent, std::string name, std::string caption, Vector2 anchor,
                               Vector2 position, Vector2 size, ButtonStyle style, std::function<void()> onClick) {
  engine::ui::Button& button = ButtonBase(parent, std::move(name), anchor, position, size, style, std::move(onClick));
  // Half the button's height, up to the shared button size: a height of 60 gives 30, while 120
  // would give 60 and is held to 46.
  const float fontSize = std::min(theme::BUTTON_SIZE, size.y * 0.5f);
  FillLabel(button.gameObject(), "Label", std::move(caption), fontSize, CaptionColor(style));
  return button;
}

engine::ui::Button& IconButton(GameObject& parent, std::string name, std::string icon, std::string caption,
                               Vector2 anchor, Vector2 position, Vector2 size, ButtonStyle style,
                               std::function<void()> onClick) {
  engine::ui::Button& button = ButtonBase(parent, std::move(name), anchor, position, size, style, std::move(onClick));
  GameObject& root = button.gameObject();
  const Color ink = CaptionColor(style);
  if (caption.empty()) {
    // Sized from the shorter side so the square icon fits either way: a 160 by 100 button gets a
    // 70 unit icon.
    const float side = std::min(size.x, size.y) * 0.7f;
    Picture(root, "Icon", std::move(icon), {0.5f, 0.5f}, {0, 0}, {side, side}, ink);
    return button;
  }
  // All measures follow the height. At 100 the icon is 52 units square and starts 10 below the
  // top, and the caption's box is 34 tall and starts 6 above the bottom, with text of 26. The text
  // stops growing at 32, from a height of about 123.
  const float side = size.y * ICON_SHARE;
  Picture(root, "Icon", std::move(icon), {0.5f, 1}, {0, -size.y * 0.1f}, {side, side}, ink);
  Label(root, "Label", std::move(caption), {0.5f, 0}, {0, size.y * 0.06f}, {size.x - 12, size.y * 0.34f},
        std::min(theme::SMALL_SIZE, size.y * 0.26f), ink);
  return button;
}

// Depends on the child name both button makers use, so renaming it there breaks this lookup. A
// button with only an icon has no such child.
engine::ui::Text* CaptionOf(const engine::ui::Button& button) {
  return engine::ui::FindUi<engine::ui::Text>(button.gameObject(), "Label");
}

engine::ui::Image& Bar(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                       Color fillColor) {
  engine::ui::Image& track = Panel(parent, std::move(name), anchor, position, size, theme::STRIP);
  // Neither the track nor the fill takes the pointer, so a bar never blocks what lies beneath it.
  track.raycastTarget = false;
  // Pinned by its left middle and inset on every side: a 200 by 30 track holds a 190 by 20 fill,
  // centred in height.
  GameObject& fillArea = Element(track.gameObject(), "Fill", {0, 0.5f}, {BAR_INSET, 0},
                                 {size.x - 2 * BAR_INSET, size.y - 2 * BAR_INSET});
  auto& fill = fillArea.AddComponent<engine::ui::Image>();
  fill.color = fillColor;
  // A filled image draws only part of itself, starting at the left edge, so the bar's level
  // changes without resizing the element.
  fill.type = engine::ui::ImageType::Filled;
  fill.fillMethod = engine::ui::FillMethod::Horizontal;
  fill.fillOrigin = engine::ui::ORIGIN_HORIZONTAL_LEFT;
  fill.raycastTarget = false;
  // The caller gets the fill, the part that changes; the track is its parent object, which is the
  // one to move or hide for the whole bar.
  return fill;
}

}  // namespace hh::widgets
