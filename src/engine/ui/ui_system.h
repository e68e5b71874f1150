#pragma once
// The UI toolkit's engine system. Each frame, when the input snapshot is taken, it lays the UI
// out and routes the pointers (the UI gets them before the game's controls do); at the end of
// the frame it lays the UI out again and, once a renderer has asked for the draw list, builds
// it too. Headless, where nothing ever asks, no frame pays for geometry nobody draws; the first
// ask builds the list on the spot, so what it returns is always the last frame's UI.
//
// UI trees are ordinary game objects: a Canvas at the root, a RectTransform on every element,
// and graphics (Image, Text) and controls (Button, Toggle, ScrollRect, ...) as components.
// Screens find their parts by name through the transform (Transform::Find), show and hide
// sub-trees with SetActive, and keep weak handles to what they touch.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font_library.h"
#include "engine/ui/pictures.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/ui_frame_builder.h"

namespace engine::ui {

class Canvas;

class UiSystem final : public EngineSystem, public PointerRouter {
 public:
  explicit UiSystem(Engine& engine);

  void EndFrame() override { LayOut(drawListWanted_); }
  void RoutePointers(InputSystem& input) override;

  // The geometry of the UI as it stood at the end of the last frame.
  const UiDrawList& drawList();
  const UiBitmap& glyphAtlas() const { return fonts_->atlas(); }
  const std::vector<UiBitmap>& pictures() const { return pictures_.bitmaps(); }
  FontLibrary& fonts() { return *fonts_; }
  PictureLibrary& pictureLibrary() { return pictures_; }

  // Whether the pointer (a finger id, or MOUSE_FINGER_ID) is over a raycast target or held by
  // the UI since it landed on one.
  bool IsPointerOverUi(int pointerId) const { return dispatcher_.IsPointerOverUi(pointerId); }
  // The top-most raycast target under a screen point, as of the last layout.
  GameObject* Raycast(Vector2 screen) const;

  // Canvases report themselves while enabled; the number orders equal sorting orders.
  uint64_t RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // The highest sorting order of the root canvases other than `except`; nothing when none.
  std::optional<int> TopSortingOrder(const Canvas* except = nullptr) const;

 private:
  // Lays every canvas out and rebuilds the hit-test list now, and the draw list `withGeometry`.
  void LayOut(bool withGeometry);
  const std::vector<Canvas*>& VisibleRoots();

  Engine* engine_;
  std::unique_ptr<FontLibrary> fonts_;
  PictureLibrary pictures_;
  UiFrameBuilder builder_;
  std::vector<Canvas*> roots_;  // VisibleRoots' answer, kept for its buffer
  UiDrawList drawList_;
  bool drawListWanted_ = false;  // someone draws: build the list every frame from now on
  bool drawListCurrent_ = false;  // drawList_ is the last layout's
  std::vector<RaycastTarget> targets_;
  std::vector<Handle<Canvas>> canvases_;  // in the order they were enabled
  uint64_t nextSequence_ = 1;
  PointerDispatcher dispatcher_;
};

// Adds the UI system (and the input system it needs) to `engine` unless it is there already.
UiSystem& InstallUi(Engine& engine);

}  // namespace engine::ui
