#pragma once
// The pieces screens are built from in code: placed elements, panels, pictures, labels, buttons
// with a caption or an icon, bars and on/off rows. Positions and sizes are canvas units; an
// element is pinned at `anchor` of its parent with its pivot at the same point, so (0, 1) with
// position (40, -40) puts its top-left corner 40 units in from the parent's top-left corner.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/color.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh::widgets {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;

enum class ButtonStyle { Primary, Secondary, Video, Danger, Muted };

GameObject& Element(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size);
// An element over the whole of `parent`.
GameObject& Fill(GameObject& parent, std::string name);

// A rounded card or strip (sliced), or a solid fill when `sprite` is empty.
engine::ui::Image& Panel(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                         Color color, std::string sprite = "RoundedRect");
// A picture drawn whole (an icon), tinted by `color`.
engine::ui::Image& Picture(GameObject& parent, std::string name, std::string sprite, Vector2 anchor,
                           Vector2 position, Vector2 size, Color color = Color::White());
engine::ui::Text& Label(GameObject& parent, std::string name, std::string text, Vector2 anchor, Vector2 position,
                        Vector2 size, float fontSize, Color color,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// A label over the whole of `parent`, centred.
engine::ui::Text& FillLabel(GameObject& parent, std::string name, std::string text, float fontSize, Color color);

// A rounded button with a centred caption ("Label"); onClick when pressed or clicked.
engine::ui::Button& TextButton(GameObject& parent, std::string name, std::string caption, Vector2 anchor,
                               Vector2 position, Vector2 size, ButtonStyle style, std::function<void()> onClick);
// A rounded button with an icon ("Icon") above a short caption, or the icon alone.
engine::ui::Button& IconButton(GameObject& parent, std::string name, std::string icon, std::string caption,
                               Vector2 anchor, Vector2 position, Vector2 size, ButtonStyle style,
                               std::function<void()> onClick);
// The caption of a button made here; null for any other object.
engine::ui::Text* CaptionOf(const engine::ui::Button& button);
Color StyleColor(ButtonStyle style);

// A bar: a dark track and a fill growing from the left ("Fill"), which is returned.
engine::ui::Image& Bar(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                       Color fillColor);

}  // namespace hh::widgets
