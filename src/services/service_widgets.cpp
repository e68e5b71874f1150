/*
 * Builds small UI pieces by creating a child element, placing it and adding the component that
 * draws it. Button is composed from the other two: a Panel as its background and a Label stretched
 * over it. The functions return references to what they created, so callers can adjust it further.
 */
#include "services/service_widgets.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace hh::widgets {

using engine::ui::Color;

engine::ui::Image& Panel(engine::GameObject& parent, std::string name, engine::Vector2 anchor, engine::Vector2 position,
                         engine::Vector2 size, Color color, std::string sprite) {
  engine::GameObject& element = engine::ui::CreateElement(parent, std::move(name));
  engine::ui::RectOf(element).Place(anchor, position, size, anchor);
  auto& image = element.AddComponent<engine::ui::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  // Tests the image's own sprite because the parameter has just been moved from. Without a sprite
  // the image type stays as it was and the panel is a plain colour.
  if (!image.sprite.empty()) image.type = engine::ui::ImageType::Sliced;
  return image;
}

engine::ui::Text& Label(engine::GameObject& parent, std::string name, float fontSize, Color color) {
  engine::GameObject& element = engine::ui::CreateElement(parent, std::move(name));
  engine::ui::RectOf(element).Stretch();
  auto& text = element.AddComponent<engine::ui::Text>();
  text.fontSize = fontSize;
  text.fontStyle = engine::ui::FontStyle::Bold;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.color = color;
  // The label covers its whole parent, so as a raycast target it would catch the presses meant for
  // a button beneath it.
  text.raycastTarget = false;
  return text;
}

engine::GameObject& Button(engine::GameObject& parent, std::string name, const std::string& caption, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, std::function<void()> onClick) {
  engine::ui::Image& background =
      Panel(parent, std::move(name), anchor, position, size, Color::FromRgba32(0xF2A93BFF), "RoundedRect");
  engine::GameObject& button = background.gameObject();
  button.AddComponent<engine::ui::Button>().onClick.Subscribe(std::move(onClick));
  // The caption is half as high as the button: a height of 110 gives font size 55.
  Label(button, "Label", size.y * 0.5f, Color::FromRgba32(0x2A1A08FF)).text = caption;
  return button;
}

}  // namespace hh::widgets
