#pragma once
// A headless engine with input and UI on a 1000 x 500 screen, and the usual ways to poke it.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UiTest : ::testing::Test {
  Engine engine;
  UiSystem& ui = InstallUi(engine);
  InputSystem& input = InstallInput(engine);
  InputInjector inject{engine};

  UiTest() { inject.SetScreenSize(1000, 500); }
  void Frame() { engine.Step(1 / 60.0f); }

  // A canvas where one unit is one pixel.
  GameObject& PixelCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    GameObject& o = CreateCanvas(engine, name, sortingOrder);
    Canvas& c = *o.GetComponent<Canvas>();
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.scaleFactor = 1;
    return o;
  }
  // An element placed by its bottom-left corner in its parent, in pixels.
  GameObject& Box(GameObject& parent, const char* name, UiRect r) {
    GameObject& o = CreateElement(parent, name);
    RectOf(o).Place({0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
    return o;
  }
  void Tap(Vector2 at) {
    inject.Tap(at, 3);
    Frame();
    Frame();
  }
};

inline void ExpectRect(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace uitest
