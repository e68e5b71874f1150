#pragma once
// One pass over every visible canvas: content-size fitters (children before parents), layout
// groups and scroll views (parents before children), then each raycast target into the hit-test
// list and, when a draw list is asked for, each graphic's geometry into it, both in drawing
// order. The builder is kept from frame to frame so that its buffers are too.

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/affine.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class GameObject;
class Transform;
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

  // `roots` are the root canvases to draw, sorted back to front. With no `drawList`, only the
  // layout and the hit-test list are made: nothing draws this frame.
  void Build(const std::vector<Canvas*>& roots, UiDrawList* drawList, std::vector<RaycastTarget>& targets);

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
  void Visit(GameObject& object, const Parent& parent, size_t layer, UiBuildContext& context, bool isRoot, size_t depth);
  void VisitChildren(GameObject& object, const Parent& here, size_t layer, UiBuildContext& context, size_t depth);
  size_t NewLayer(const Canvas& canvas);
  static void Append(UiDrawList& into, const UiDrawList& from);

  FontLibrary& fonts_;
  PictureLibrary& pictures_;
  std::vector<Layer> layers_;  // the first layerCount_ are this build's; the rest keep their buffers
  size_t layerCount_ = 0;
  bool withGeometry_ = false;
  std::vector<std::vector<Transform*>> childrenByDepth_;  // the walk's copies of child lists
};

}  // namespace engine::ui
