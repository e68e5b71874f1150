/*
 * Turns the trees of visible canvases into one draw list and one hit-test list. Build runs Fit and
 * then Visit on each root; Visit hands the accumulated transform, clip, alpha and input flags down
 * in a Parent and writes into the layer its canvas belongs to. Layers are sorted and joined only
 * at the end, since a nested canvas met deep in the walk may belong before or after whole roots.
 * Layers and child buffers are reused between builds, so layerCount_ marks which layers are valid.
 */
#include "engine/ui/ui_frame_builder.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui {

namespace {
template <class T>
T* Enabled(GameObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

bool Visible(const GameObject& o) { return o.activeInHierarchy() && !o.IsDestroyRequested(); }
}  // namespace

bool RaycastTarget::Contains(Vector2 screen) const {
  // The clip is tested in screen pixels but the rectangle in the element's own space, so a rotated
  // element is hit by its real shape and not by its bounds.
  if (clip && !clip->Contains(screen)) return false;
  return rect.Contains(Apply(screenToLocal, screen));
}

void UiFrameBuilder::Build(const std::vector<Canvas*>& roots, UiDrawList* drawList, std::vector<RaycastTarget>& targets) {
  layerCount_ = 0;
  withGeometry_ = drawList != nullptr;
  for (Canvas* root : roots) {
    const size_t layer = NewLayer(*root);
    const float scale = root->ScaleFactor();
    UiBuildContext context{fonts_, pictures_, scale};
    // Fitted sizes must be settled before the walk, because Visit works out each child's rectangle
    // from its parent's.
    Fit(root->gameObject(), context);
    Parent screen;
    screen.toScreen = AffineRotateScale(0, {scale, scale});
    Visit(root->gameObject(), screen, layer, context, true, 0);
  }
  // Nested canvases that sort on their own slot in among the roots; ties keep enable order.
  const auto built = layers_.begin() + static_cast<std::ptrdiff_t>(layerCount_);
  // Only this build's layers take part; entries past `built` may hold lists from earlier builds.
  // Roots at 0 and 5 with a nested canvas at 3 come out as 0, 3, 5.
  std::stable_sort(layers_.begin(), built, [](const Layer& a, const Layer& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
  });
  if (drawList) drawList->Clear();
  targets.clear();
  for (auto layer = layers_.begin(); layer != built; ++layer) {
    if (drawList) Append(*drawList, layer->list);
    targets.insert(targets.end(), layer->targets.begin(), layer->targets.end());
  }
}

// Gives back an index and not a reference, because a nested canvas can make layers_ reallocate in
// mid-walk. A reused entry is cleared but keeps its capacity.
size_t UiFrameBuilder::NewLayer(const Canvas& canvas) {
  if (layerCount_ == layers_.size()) layers_.emplace_back();
  Layer& layer = layers_[layerCount_];
  layer.sortingOrder = canvas.sortingOrder;
  layer.sequence = canvas.enableSequence();
  layer.list.Clear();
  layer.targets.clear();
  return layerCount_++;
}

// Indices and firstIndex count from the start of their own list, so both are shifted. Appending to
// a list of 4 vertices and 6 indices turns index 2 into 6 and a firstIndex of 0 into 6.
void UiFrameBuilder::Append(UiDrawList& into, const UiDrawList& from) {
  const auto vertexBase = uint32_t(into.vertices.size());
  const auto indexBase = uint32_t(into.indices.size());
  into.vertices.insert(into.vertices.end(), from.vertices.begin(), from.vertices.end());
  for (uint32_t index : from.indices) into.indices.push_back(index + vertexBase);
  for (UiDrawCommand command : from.commands) {
    command.firstIndex += indexBase;
    into.commands.push_back(command);
  }
}

// Children first: a list's size follows from its items' sizes.
void UiFrameBuilder::Fit(GameObject& object, UiBuildContext& context) {
  if (!Visible(object)) return;
  for (Transform* child : object.transform().children()) Fit(child->gameObject(), context);
  if (ContentSizeFitter* fitter = Enabled<ContentSizeFitter>(object)) fitter->Fit(context);
}

void UiFrameBuilder::Visit(GameObject& object, const Parent& parent, size_t layer, UiBuildContext& context, bool isRoot,
                           size_t depth) {
  if (!Visible(object)) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return;  // not a UI element: nothing below it is drawn either
  if (Canvas* nested = isRoot ? nullptr : object.GetComponent<Canvas>()) {
    if (!nested->enabled()) return;
    // `layer` is this call's own copy, so the new layer holds for this object and its descendants,
    // while siblings stay in the old one.
    if (nested->overrideSorting) layer = NewLayer(*nested);
  }

  Parent here = parent;
  if (isRoot) {
    here.rect = rt->rect();
  } else {
    const Vector2 size = rt->SizeIn({parent.rect.width, parent.rect.height});
    // The pivot is the origin of the element's space: a 100 x 40 element with pivot (0.5, 0.5)
    // gets x = -50 and y = -20.
    here.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    here.toScreen = parent.toScreen * rt->LocalMatrix(parent.rect);
  }
  if (CanvasGroup* group = Enabled<CanvasGroup>(object)) {
    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. The two flags can only be switched off
    // on the way down: an inner group cannot undo an outer one.
    here.alpha *= group->alpha;
    here.interactable = here.interactable && group->interactable;
    here.blocksRaycasts = here.blocksRaycasts && group->blocksRaycasts;
  }
  // This and the scroll refresh must come before VisitChildren, so that the children are measured
  // after they have been arranged.
  if (LayoutGroup* group = Enabled<LayoutGroup>(object)) group->Arrange(here.rect);
  if (ScrollRect* scroll = Enabled<ScrollRect>(object)) scroll->Refresh();

  if (Graphic* graphic = Enabled<Graphic>(object)) {
    Layer& target = layers_[layer];
    if (withGeometry_) {
      UiMesh mesh(target.list);
      mesh.SetElement(here.toScreen, here.clip);
      const Color tint = graphic->tint();
      graphic->Populate(mesh, here.rect, tint.WithAlpha(tint.a * here.alpha), context);
    }
    if (graphic->raycastTarget && here.blocksRaycasts) {
      target.targets.push_back({Handle<GameObject>(object), glm::inverse(here.toScreen), here.rect, here.clip, here.interactable});
    }
  }
  // Done after the object's own graphic, so a mask clips its descendants and not itself. Nested
  // masks intersect, so the clip never grows on the way down.
  if (Enabled<RectMask>(object)) {
    const UiRect box = BoundsOf(here.toScreen, here.rect);
    here.clip = here.clip ? Intersect(*here.clip, box) : box;
  }
  VisitChildren(object, here, layer, context, depth);
}

void UiFrameBuilder::VisitChildren(GameObject& object, const Parent& here, size_t layer, UiBuildContext& context,
                                   size_t depth) {
  // A copy, one buffer per depth: a scroll view's listener may add children while we walk. The
  // copy is indexed afresh each time, as deeper levels may grow the list of buffers.
  if (childrenByDepth_.size() <= depth) childrenByDepth_.resize(depth + 1);
  childrenByDepth_[depth] = object.transform().children();
  for (size_t i = 0; i < childrenByDepth_[depth].size(); ++i) {
    Visit(childrenByDepth_[depth][i]->gameObject(), here, layer, context, false, depth + 1);
  }
}

}  // namespace engine::ui
