/*
 * Keeps the registered canvases, lays them out and serves the resulting hit-test and draw lists.
 * LayOut is the one way to the frame builder: RoutePointers calls it without geometry, EndFrame
 * with geometry once that is wanted, and drawList when its list is out of date. Each layout
 * rewrites targets_, which pointer routing and Raycast then read.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine)
    : engine_(&engine), fonts_(std::make_unique<FontLibrary>()), builder_(*fonts_, pictures_) {}

UiSystem& InstallUi(Engine& engine) {
  if (UiSystem* existing = engine.GetSystem<UiSystem>()) return *existing;
  // Input first: its frame starts before ours and hands us the pointers.
  InputSystem& input = InstallInput(engine);
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
  input.SetPointerRouter(&ui);
  return ui;
}

UiFrame GetUiFrame(Engine& engine) {
  UiSystem* ui = engine.GetSystem<UiSystem>();
  if (!ui) return {};
  return {&ui->drawList(), &ui->glyphAtlas(), &ui->pictures()};
}

uint64_t UiSystem::RegisterCanvas(Canvas& canvas) {
  // Keeps a canvas from being listed twice. One that registers again moves to the end and gets a
  // higher number than before.
  UnregisterCanvas(canvas);
  canvases_.emplace_back(canvas);
  return nextSequence_++;
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::optional<int> UiSystem::TopSortingOrder(const Canvas* except) const {
  std::optional<int> top;
  for (const Handle<Canvas>& h : canvases_) {
    const Canvas* c = h.Get();
    if (!c || c == except || !c->isRootCanvas()) continue;
    // Starting from the first root's own order keeps negative values right: with only -5 and -2
    // the answer is -2, not 0.
    top = std::max(top.value_or(c->sortingOrder), c->sortingOrder);
  }
  return top;
}

const std::vector<Canvas*>& UiSystem::VisibleRoots() {
  // Dead handles must go first, as the loop below uses each canvas without a null check.
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  roots_.clear();
  for (const Handle<Canvas>& h : canvases_) {
    Canvas* c = h.Get();
    if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyRequested() && c->isRootCanvas()) roots_.push_back(c);
  }
  std::stable_sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableSequence() < b->enableSequence();
  });
  return roots_;
}

void UiSystem::LayOut(bool withGeometry) {
  const InputSystem& input = InstallInput(*engine_);
  UiDrawList* drawList = withGeometry ? &drawList_ : nullptr;
  const int atlasWidth = fonts_->atlas().width, atlasHeight = fonts_->atlas().height;
  builder_.Build(VisibleRoots(), drawList, targets_);
  // A grown atlas moved every glyph's texture coordinates: build once more with the final size.
  if (withGeometry && (fonts_->atlas().width != atlasWidth || fonts_->atlas().height != atlasHeight)) {
    builder_.Build(VisibleRoots(), drawList, targets_);
  }
  drawList_.screenWidth = input.screenWidth();
  drawList_.screenHeight = input.screenHeight();
  // A layout without geometry leaves the older list in drawList_; the flag makes the next drawList
  // call rebuild it.
  drawListCurrent_ = withGeometry;
}

const UiDrawList& UiSystem::drawList() {
  drawListWanted_ = true;
  if (!drawListCurrent_) LayOut(true);
  return drawList_;
}

void UiSystem::RoutePointers(InputSystem& input) {
  // With no touch, hover or scroll the extra layout is skipped, and targets_ stays as the last
  // layout left it.
  const bool anything = !input.pointerTouches().empty() || input.mouseHovering() || input.mouseScrollDelta() != Vector2(0);
  if (!anything) return;
  LayOut(false);  // hit-test what is there now, after last frame's changes
  dispatcher_.Route(input, targets_);
}

GameObject* UiSystem::Raycast(Vector2 screen) const {
  const RaycastTarget* hit = PointerDispatcher::Raycast(targets_, screen);
  return hit ? hit->object.Get() : nullptr;
}

}  // namespace engine::ui
