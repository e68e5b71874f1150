/*
 * Checks that a scroll view, its content and its scrollbar agree on one position, however it is
 * changed: by the setter, a drag, the wheel, the bar or a direct write to the content. Two scales
 * describe that position. The content's anchoredPosition.y runs from 0 at the top to the hidden
 * height at the end, while the normalized position runs the other way, from 1 down to 0. The
 * ScrollTest fixture builds the view, and tests that need a bar add one before their first frame.
 */
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// A 300 x 200 viewport at (100, 100) with content anchored to its top; content 600 high by
// default, so 400 units are hidden.
struct ScrollTest : UiTest {
  // These members build the scene as they are initialized, each from the ones above it, so their
  // order must not change. The UiTest base, with its engine, is ready before the first of them.
  GameObject& canvas = PixelCanvas();
  GameObject& view = Box(canvas, "List", {100, 100, 300, 200});
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& contentObject = CreateElement(view, "Content");
  RectTransform& content = RectOf(contentObject);

  ScrollTest() {
    view.AddComponent<Image>();
    content.Place({0, 1}, {0, 0}, {300, 600}, {0, 1});
    scroll.content = &content;
  }
  // A vertical bar at the right of the view; its handle fills the track's width.
  Scrollbar& AddVerticalBar() {
    // A child of the canvas, not of the view, so it does not scroll. It starts at x = 400, where
    // the view ends, and spans the same height.
    GameObject& barObject = Box(canvas, "Bar", {400, 100, 20, 200});
    barObject.AddComponent<Image>();
    Scrollbar& bar = barObject.AddComponent<Scrollbar>();
    GameObject& handle = CreateElement(barObject, "Handle");
    // The handle adds no size of its own, so its rectangle comes from the track and from the share
    // of the content that is visible.
    RectOf(handle).sizeDelta = Vector2(0);
    handle.AddComponent<Image>();
    bar.handleRect = &RectOf(handle);
    scroll.verticalScrollbar = &bar;
    return bar;
  }
};

TEST_F(ScrollTest, AListStartsAtTheTop) {
  Frame();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  // The content hangs from the view's top edge at y = 300, so its bottom is at 300 - 600 = -300.
  ExpectRect(content.ScreenRect(), {100, -300, 300, 600});
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContentOverItsHiddenPart) {
  // Pairs of position and offset, where offset = (1 - position) * 400. For example 0.25 gives 0.75
  // * 400 = 300.
  const std::pair<float, float> cases[] = {{1, 0}, {0, 400}, {0.25f, 300}, {0.5f, 200}};
  for (const auto& [position, offset] : cases) {
    // No frame is stepped in this loop: the setter moves the content at once.
    scroll.SetVerticalNormalizedPosition(position);
    EXPECT_NEAR(content.anchoredPosition.y, offset, 1e-3f) << position;
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), position, 1e-5f);
  }
}

TEST_F(ScrollTest, PositionsOutsideTheContentAreClamped) {
  scroll.SetVerticalNormalizedPosition(1.7f);
  EXPECT_NEAR(content.anchoredPosition.y, 0, 1e-3f);
  scroll.SetVerticalNormalizedPosition(-3);
  EXPECT_NEAR(content.anchoredPosition.y, 400, 1e-3f);
  // This write goes round the setter and its clamping, so it takes a Frame to bring the content
  // back to 400.
  content.anchoredPosition.y = 900;  // pushed past the end by code
  Frame();
  EXPECT_NEAR(content.anchoredPosition.y, 400, 1e-3f);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DraggingPastTheEndStopsAtTheEnd) {
  Frame();
  inject.TouchDown(1, {200, 150});
  Frame();
  inject.TouchMove(1, {200, 150 + 1000});
  Frame();
  EXPECT_NEAR(content.anchoredPosition.y, 400, 1e-3f);
  // Far below the starting point and off the screen. The drag goes on outside the view and is
  // clamped at the top as well.
  inject.TouchMove(1, {200, 150 - 2000});
  Frame();
  EXPECT_NEAR(content.anchoredPosition.y, 0, 1e-3f);
}

TEST_F(ScrollTest, WheelAwayFromThePlayerShowsWhatIsAbove) {
  scroll.SetVerticalNormalizedPosition(0.5f);
  Frame();
  inject.MouseMoveTo({200, 150});
  inject.Wheel(1);
  Frame();
  EXPECT_NEAR(content.anchoredPosition.y, 200 - ScrollRect::WHEEL_STEP, 1e-3f);
  // Two steps the other way from 200 - WHEEL_STEP, which ends one step below the start.
  inject.Wheel(-2);
  Frame();
  EXPECT_NEAR(content.anchoredPosition.y, 200 + ScrollRect::WHEEL_STEP, 1e-3f);
}

TEST_F(ScrollTest, ContentThatFitsCannotBeScrolled) {
  // Lower than the 200 high view, so nothing is hidden and the position has no range to cover. It
  // reads 1, and asking for 0 changes nothing.
  content.sizeDelta.y = 150;
  Frame();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content.anchoredPosition.y, 0, 1e-3f);  // stays at the top
}

TEST_F(ScrollTest, ScrollbarShowsTheVisiblePartAndPosition) {
  Scrollbar& bar = AddVerticalBar();
  Frame();
  EXPECT_NEAR(bar.size(), 200.0f / 600.0f, 1e-5f);
  EXPECT_FLOAT_EQ(bar.value(), 1);
  // The handle is a third of the track, about 66.7 high. At position 1 it touches the track's top
  // at 300, so its bottom is at about 233.3.
  ExpectRect(bar.handleRect->ScreenRect(), {400, 300 - 200.0f / 3, 20, 200.0f / 3}, 1e-2f);
  scroll.SetVerticalNormalizedPosition(0.25f);
  Frame();
  EXPECT_NEAR(bar.value(), 0.25f, 1e-5f);
}

TEST_F(ScrollTest, DraggingTheScrollbarMovesTheContent) {
  Scrollbar& bar = AddVerticalBar();
  Frame();
  // The handle is the top third of the 200-unit track; drag it down by a third of the track.
  inject.TouchDown(1, {410, 280});
  Frame();
  // The handle can travel 200 - 66.7 = 133.3, so moving it by 66.7 is half of its way and gives
  // 0.5, not a third.
  inject.TouchMove(1, {410, 280 - 200.0f / 3});
  Frame();
  // A second frame, so that the bar and the content have both settled on the new value.
  Frame();
  EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-3f);
  EXPECT_NEAR(content.anchoredPosition.y, 200, 0.1f);
}

TEST_F(ScrollTest, PressingTheTrackJumpsTheHandleThere) {
  Scrollbar& bar = AddVerticalBar();
  Frame();
  inject.Tap({410, 101});  // the bottom end of the track
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(bar.value(), 0);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, ListenersHearEachMoveOnce) {
  std::vector<float> heard;
  // Subscribed before the first frame, so a call made merely for the initial layout would be
  // counted. The idle frame at the end would show a repeated one.
  scroll.onValueChanged.Subscribe([&](Vector2 n) { heard.push_back(n.y); });
  Frame();
  scroll.SetVerticalNormalizedPosition(0.5f);
  Frame();
  Frame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.5f, 1e-5f);
}

TEST_F(ScrollTest, AListOfItemsGrowsItsContentAndScrollsOverIt) {
  contentObject.AddComponent<VerticalLayoutGroup>().spacing = 10;
  contentObject.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) CreateElement(contentObject, "Item", {300, 90});
  Frame();
  // Five items of 90 and four gaps of 10 make 490, which replaces the fixture's 600 and leaves 290
  // to scroll.
  EXPECT_FLOAT_EQ(content.size().y, 5 * 90 + 4 * 10);
  scroll.SetVerticalNormalizedPosition(0);
  Frame();
  // The last item's bottom sits on the viewport's bottom.
  Transform* last = content.transform().GetChild(4);
  EXPECT_NEAR(RectOf(last->gameObject()).ScreenRect().y, 100, 1e-3f);
}

}  // namespace
}  // namespace uitest
