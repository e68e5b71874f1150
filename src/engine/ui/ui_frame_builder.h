#pragma once
// One pass over every visible canvas: content-size fitters (children before parents), layout
// groups and scroll views (parents before children), then each graphic's geometry into the draw
// list and each raycast target into the hit-test list, both in drawing order.

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/affine.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

struct RaycastTarget {
  Handle<GameObject> object;
  Affine screenToLocal{1.0f};
  UiRect rect;  // in the element's space
  std::optional<UiRect> clip;
  bool interactable = true;  // false under a canvas group that is not interactable

  bool Contains(Vector2 screen) const;
};

class UiFrameBuilder {
 public:
  UiFrameBuilder(FontLibrary& fonts, PictureLibrary& pictures) : fonts_(fonts), pictures_(pictures) {}

  // `roots` are the root canvases to draw, sorted back to front.
  void Build(const std::vector<Canvas*>& roots, UiDrawList& drawList, std::vector<RaycastTarget>& targets);

 private:
  struct Layer {
    int sortingOrder = 0;
    uint64_t sequence = 0;
    UiDrawList list;
    std::vector<RaycastTarget> targets;
  };
  struct Parent {
    Affine toScreen{1.0f};
    UiRect rect;
    std::optional<UiRect> clip;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  void Fit(GameObject& object, UiBuildContext& context);
  void Visit(GameObject& object, const Parent& parent, size_t layer, UiBuildContext& context, bool isRoot);
  size_t NewLayer(const Canvas& canvas);
  static void Append(UiDrawList& into, const UiDrawList& from);

  FontLibrary& fonts_;
  PictureLibrary& pictures_;
  std::vector<Layer> layers_;
};

}  // namespace engine::ui
