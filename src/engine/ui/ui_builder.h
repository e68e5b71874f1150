#pragma once
// Small helpers for screens built in code: make a canvas, make an element under a parent, and
// find a component of a descendant by its path of names.

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// A root canvas at `sortingOrder`, scaled from the 1920 x 1080 reference.
GameObject& CreateCanvas(Engine& engine, std::string name, int sortingOrder = 0);

// A child element of `parent`, centred at the parent's centre with the given size.
GameObject& CreateElement(GameObject& parent, std::string name, Vector2 size = {100, 100});

// The component T of the descendant at `path` ("Panel/Play"), or of `root` itself for an empty
// path; null when there is no such object or it has no T.
template <class T>
T* FindUi(GameObject& root, std::string_view path) {
  if (path.empty()) return root.GetComponent<T>();
  Transform* found = root.transform().Find(path);
  return found ? found->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace engine::ui
