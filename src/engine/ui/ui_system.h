#pragma once
// The UI toolkit's engine system: it lays out every canvas, routes pointers to the elements
// under them and builds the frame's draw list for the renderer.

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(&engine) {}

  const UiDrawList& drawList() const { return drawList_; }
  const UiBitmap& glyphAtlas() const { return glyphAtlas_; }
  const std::vector<UiBitmap>& pictures() const { return pictures_; }

 private:
  Engine* engine_;
  UiDrawList drawList_;
  UiBitmap glyphAtlas_;
  std::vector<UiBitmap> pictures_;
};

// Adds the UI system to `engine` unless it is there already.
UiSystem& InstallUi(Engine& engine);

}  // namespace engine::ui
