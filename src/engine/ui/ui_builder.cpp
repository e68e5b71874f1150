/*
 * Creates named game objects for UI built in code, one carrying a Canvas, the other parented and
 * sized through sizeDelta, and returns each for the caller to extend.
 */
#include "engine/ui/ui_builder.h"

namespace engine::ui {

GameObject& CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
  GameObject& object = engine.CreateGameObject(std::move(name));
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return object;
}

GameObject& CreateElement(GameObject& parent, std::string name, Vector2 size) {
  GameObject& object = parent.engine().CreateGameObject(std::move(name), &parent.transform());
  RectOf(object).sizeDelta = size;
  return object;
}

}  // namespace engine::ui
