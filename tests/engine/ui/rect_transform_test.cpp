/*
 * Checks how a RectTransform turns anchors, pivot, position and size into a rectangle in screen
 * pixels, with the origin at the bottom left. Most tests use a canvas where one unit is one pixel
 * on a 1000 by 500 screen, so the expected numbers can be worked out by hand. Others cover
 * nesting, scale and rotation, mapping a screen point back into an element, and canvases that
 * scale from a reference resolution. The results are read straight after the fields are set,
 * without running a frame.
 */
#include "ui_test_support.h"

namespace uitest {
namespace {

using RectTransformTest = UiTest;

// The description also serves as the element's name and as the trace label that identifies a
// failing row.
struct PlacementCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  UiRect expected;  // screen pixels on the 1000 x 500 screen
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  const PlacementCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 430, 100, 50}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 50}, {945, 5, 50, 50}},
      {"bottom bar stretched across", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-20, 80}, {10, 5, 980, 80}},
      {"full stretch, sizeDelta grows it", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {20, 10}, {-10, -5, 1020, 510}},
      {"right half", {.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {500, 0, 500, 500}},
      {"pivot off centre moves it", {.5f, .5f}, {.5f, .5f}, {1, 1}, {0, 0}, {100, 50}, {400, 200, 100, 50}},
  };
  GameObject& canvas = PixelCanvas();
  // The size is the anchor span plus sizeDelta, and the pivot sits at the anchor plus
  // anchoredPosition. For the bottom bar the width is 1000 - 20 = 980, centred on 500, so it
  // starts at 10. For the top-left case the top is 500 - 20 = 480, and with a height of 50 the
  // bottom lies at 430.
  for (const PlacementCase& c : cases) {
    RectTransform& rt = RectOf(CreateElement(canvas, c.what));
    rt.anchorMin = c.anchorMin, rt.anchorMax = c.anchorMax, rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition, rt.sizeDelta = c.sizeDelta;
    SCOPED_TRACE(c.what);
    ExpectRect(rt.ScreenRect(), c.expected);
  }
}

TEST_F(RectTransformTest, OffsetsAreMarginsFromTheAnchors) {
  GameObject& canvas = PixelCanvas();
  RectTransform& rt = RectOf(CreateElement(canvas, "panel"));
  rt.Stretch({10, 20}, {30, 40});
  // The margins leave 1000 - 10 - 30 = 960 by 500 - 20 - 40 = 440. The upper offset is measured
  // from the top right anchor, so an inward margin shows up as negative below.
  ExpectRect(rt.ScreenRect(), {10, 20, 960, 440});
  EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
  rt.SetOffsetMax({0, 0});
  ExpectRect(rt.ScreenRect(), {10, 20, 990, 480});
  EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));  // the other corner stays put
}

TEST_F(RectTransformTest, ChildrenArePlacedInsideTheirParentsRectangle) {
  GameObject& canvas = PixelCanvas();
  GameObject& panel = Box(canvas, "panel", {100, 100, 400, 200});
  RectTransform& child = RectOf(CreateElement(panel, "child"));
  child.Stretch({10, 10}, {10, 10});
  ExpectRect(child.ScreenRect(), {110, 110, 380, 180});
  RectTransform& corner = RectOf(CreateElement(panel, "corner"));
  corner.Place({1, 1}, {0, 0}, {20, 20}, {1, 1});
  // The panel's top right corner is at (500, 300), and the pivot in the child's own top right
  // corner puts its origin 20 lower on both axes.
  ExpectRect(corner.ScreenRect(), {480, 280, 20, 20});
  // Moving the parent carries the children.
  RectOf(panel).anchoredPosition += Vector2(50, 0);
  ExpectRect(child.ScreenRect(), {160, 110, 380, 180});
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAroundThePivot) {
  GameObject& canvas = PixelCanvas();
  GameObject& icon = CreateElement(canvas, "icon", {100, 40});
  icon.transform().SetLocalScale({2, 2, 1});
  // The icon is centred on (500, 250), so doubling 100 by 40 spreads it evenly to both sides.
  // Turning it 90 degrees below swaps width and height around the same centre.
  ExpectRect(RectOf(icon).ScreenRect(), {400, 210, 200, 80});
  icon.transform().SetLocalScale({1, 1, 1});
  icon.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(RectOf(icon).ScreenRect(), {480, 200, 40, 100}, 1e-2f);
}

struct ScalingCase {
  float match;
  float expectedScale;
};

TEST_F(RectTransformTest, ReferenceResolutionScalesToTheScreenMatchingWidthHeightOrBoth) {
  // Matching the width gives about 0.521, the height about 0.463, and halfway is their geometric
  // mean of about 0.491, not the arithmetic one.
  const ScalingCase cases[] = {
      {0, 1000.0f / 1920.0f},
      {1, 500.0f / 1080.0f},
      {0.5f, std::sqrt(1000.0f / 1920.0f * 500.0f / 1080.0f)},
  };
  GameObject& canvasObject = CreateCanvas(engine, "Scaled");
  Canvas& canvas = *canvasObject.GetComponent<Canvas>();
  RectTransform& button = RectOf(CreateElement(canvasObject, "button", {192, 108}));
  // The offset is half the size, so with a central pivot the button touches the right and bottom
  // edges. It must stay flush there at every scale; at 0.521 it is 100 pixels wide and starts at
  // 900.
  button.Place({1, 0}, {-96, 54}, {192, 108}, {0.5f, 0.5f});  // a reference-space corner button
  for (const ScalingCase& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    const float s = c.expectedScale;
    EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-5f) << c.match;
    // The canvas itself covers the real screen whatever the scale.
    ExpectRect(RectOf(canvasObject).ScreenRect(), {0, 0, 1000, 500});
    ExpectRect(button.ScreenRect(), {1000 - 192 * s, 0, 192 * s, 108 * s});
  }
}

TEST_F(RectTransformTest, ScreenOfTheReferenceSizeIsDrawnOneToOne) {
  inject.SetScreenSize(1920, 1080);
  GameObject& canvasObject = CreateCanvas(engine, "Scaled");
  EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->ScaleFactor(), 1.0f);
  EXPECT_EQ(RectOf(canvasObject).size(), Vector2(1920, 1080));
}

TEST_F(RectTransformTest, ScreenPointsMapToTheElementsOwnSpace) {
  GameObject& canvas = PixelCanvas();
  RectTransform& panel = RectOf(Box(canvas, "panel", {100, 100, 400, 200}));
  // Subtracting the panel's corner at (100, 100) from the point leaves (50, 20).
  const Vector2 local = panel.ScreenToLocal({150, 120});
  EXPECT_NEAR(local.x, 50, 1e-3f);  // the pivot is the bottom-left corner here
  EXPECT_NEAR(local.y, 20, 1e-3f);
}

}  // namespace
}  // namespace uitest
