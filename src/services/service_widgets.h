#pragma once
// The few pieces the services' own screens are made of (the ad break count-down, the advert
// overlay): a coloured panel, a line of text, a rounded button with a caption.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/color.h"

namespace engine::ui {
class Image;
class Text;
}

namespace hh::widgets {

// A child of `parent` placed at `anchor` with `size`, filled with `color` (a picture when given).
engine::ui::Image& Panel(engine::GameObject& parent, std::string name, engine::Vector2 anchor, engine::Vector2 position,
                         engine::Vector2 size, engine::ui::Color color, std::string sprite = {});
// A centred text over the whole of `parent`.
engine::ui::Text& Label(engine::GameObject& parent, std::string name, float fontSize, engine::ui::Color color);
// A rounded button with a caption; `onClick` when pressed.
engine::GameObject& Button(engine::GameObject& parent, std::string name, const std::string& caption, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, std::function<void()> onClick);

}  // namespace hh::widgets
