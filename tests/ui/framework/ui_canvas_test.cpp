// The show and hide protocol of every screen: what runs when, what a second request does, the
// fade that follows a close, and the order screens are drawn in.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "screen_test_support.h"
#include "ui/framework/ui_layers.h"

namespace {

using screens_test::ButtonsScreen;
using screens_test::ScreenTest;

// Counts a screen's open and close callbacks. The callbacks hold a pointer to this object, so it
// must stay where it is for as long as the watched screen can open or close.
struct Calls {
  int opened = 0, closed = 0;
  void Watch(hh::UICanvas& screen) {
    screen.ActionOpen = [this] { ++opened; };
    screen.ActionClose = [this] { ++closed; };
  }
};

// Reads the order at the moment of the call, so a later Show is seen by calling it again; the
// higher number is in front.
int Order(const hh::UICanvas& screen) { return screen.canvas()->sortingOrder; }

TEST_F(ScreenTest, OpeningActivatesRunsActionOpenOnceAndComesToTheFront) {
  ButtonsScreen& first = Buttons("First");
  ButtonsScreen& second = Buttons("Second");
  Calls calls;
  calls.Watch(first);
  EXPECT_FALSE(first.gameObject().activeSelf());

  first.Show(true);
  second.Show(true);
  EXPECT_TRUE(first.IsShow());
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_EQ(calls.opened, 1);
  // No frame has run since the two Show calls, so the order must be given inside Show.
  EXPECT_GT(Order(second), Order(first));

  first.Show(true);  // already open: only to the front
  EXPECT_EQ(calls.opened, 1);
  EXPECT_GT(Order(first), Order(second));
  // The list starts with the front-most screen.
  EXPECT_EQ(hh::UICanvas::ShownScreens(engine).front(), &first);
}

TEST_F(ScreenTest, ClosingRunsActionCloseAtOnceThenFadesOutAndDeactivates) {
  ButtonsScreen& screen = Buttons("Screen");
  Calls calls;
  calls.Watch(screen);
  screen.Show(false);  // closing a closed screen does nothing
  EXPECT_EQ(calls.closed, 0);

  screen.Show(true);
  // Lets the opening animation finish, so the close starts from a fully open screen.
  Seconds(0.5f);
  screen.Show(false);
  EXPECT_FALSE(screen.IsShow());
  // The callback and IsShow change inside Show(false), while the object stays active until the
  // fade is over.
  EXPECT_EQ(calls.closed, 1);
  EXPECT_TRUE(screen.IsClosing());
  // Turned off at once, so the buttons cannot be pressed during the fade.
  EXPECT_FALSE(screen.gameObject().GetComponent<engine::ui::CanvasGroup>()->interactable);
  EXPECT_TRUE(screen.gameObject().activeSelf());  // still fading
  Seconds(hh::UICanvas::CLOSE_SECONDS + 0.05f);
  EXPECT_FALSE(screen.gameObject().activeSelf());
  EXPECT_FALSE(screen.IsClosing());
  // Closing again after the fade must not run the callback a second time.
  screen.Show(false);
  EXPECT_EQ(calls.closed, 1);
}

TEST_F(ScreenTest, AScreenReopenedWhileFadingOutStaysOpen) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.Show(true);
  Frames(2);
  screen.Show(false);
  Frames(2);
  screen.Show(true);
  // Longer than the closing fade, so a deactivation left over from the interrupted close would
  // have shown by now.
  Seconds(0.5f);
  EXPECT_TRUE(screen.IsShow());
  EXPECT_TRUE(screen.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(screen.gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(ScreenTest, AScreenThatIsNotKeptIsDestroyedOnceFadedOut) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.isDisableWhenClosed = false;
  screen.isDestroyWhenClosed = true;
  // The handle goes empty when the screen is destroyed, so it can be tested afterwards where the
  // reference could not be used.
  engine::Handle<ButtonsScreen> handle(&screen);
  screen.Show(true);
  Frames(1);
  screen.Show(false);
  Seconds(0.3f);
  EXPECT_FALSE(handle);
}

TEST_F(ScreenTest, AnimationsRunOnRealTimeOverAPausedGame) {
  ButtonsScreen& screen = Buttons("Screen");
  engine::Time::SetTimeScale(0);
  screen.Show(true);
  // Scaled time stands still here, so an animation driven by it would never reach full alpha.
  Seconds(hh::UICanvas::OPEN_SECONDS + 0.05f);
  EXPECT_FLOAT_EQ(screen.gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
  screen.Show(false);
  Seconds(hh::UICanvas::CLOSE_SECONDS + 0.05f);
  EXPECT_FALSE(screen.gameObject().activeSelf());
  // The scale is static and outlives this test's engine, so it is put back for the tests that
  // follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(ScreenTest, ScreensStayInTheirBandHoweverOftenTheyComeForward) {
  ButtonsScreen& a = Buttons("A");
  ButtonsScreen& b = Buttons("B");
  a.Show(true);
  b.Show(true);
  // Even turns raise b and odd turns a, so the last turn, 799, leaves a in front. Orders that
  // simply grew by one each time would climb by 800, which the band check below guards against.
  for (int i = 0; i < 800; ++i) (i % 2 ? a : b).Show(true);
  EXPECT_LE(Order(a), hh::ui_layers::SCREENS_LAST);
  EXPECT_GE(Order(b), hh::ui_layers::SCREENS_FIRST);
  EXPECT_GT(Order(a), Order(b));  // a came forward last
}

TEST_F(ScreenTest, TappingAPopupsBackgroundClosesItButTappingItsButtonDoesNot) {
  ButtonsScreen& screen = Buttons("Popup");
  screen.Show(true);
  Seconds(0.3f);
  // B is the middle one of three captions, so its offset is 0 and it sits at the centre of the
  // 1920 x 1080 screen.
  inject.Tap({960, 540});  // button B in the middle
  Frames(2);
  EXPECT_EQ(screen.presses[1], 1);
  EXPECT_TRUE(screen.IsShow());
  // Well outside the row of buttons, which spans 540 to 1380 across and 490 to 590 in height, so
  // only the background is hit.
  inject.Tap({100, 1000});
  Frames(2);
  EXPECT_EQ(screen.backs, 1);
  EXPECT_FALSE(screen.IsShow());
}

TEST_F(ScreenTest, ADestroyedScreenLeavesTheShownList) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.Show(true);
  // Destroyed while still open, without Show(false), so leaving the list cannot depend on a normal
  // close.
  engine.Destroy(screen.gameObject());
  Frames(1);
  EXPECT_TRUE(hh::UICanvas::ShownScreens(engine).empty());
}

}  // namespace
