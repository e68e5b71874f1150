// The keyboard and the pad on the screens: which buttons the keys reach, where an arrow goes,
// what Enter and Esc do, and that a match's keys are left alone.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screen_test_support.h"
#include "ui/framework/focus_navigator.h"

namespace {

using engine::Key;
using engine::ui::UiRect;
using screens_test::ButtonsScreen;

struct NavigatorTest : screens_test::ScreenTest {
  hh::FocusNavigator& navigator = hh::FocusNavigator::Create(engine);
  std::string Focused() {
    engine::ui::Selectable* s = navigator.focused();
    return s ? s->gameObject().name : "";
  }
};

TEST(FocusNearest, PicksTheClosestCandidateThatWayPreferringItsOwnRow) {
  const UiRect from{0, 0, 100, 100};
  const std::vector<UiRect> grid = {
      {200, 0, 100, 100},    // 0: right, same row
      {150, 200, 100, 100},  // 1: up and a little right
      {-300, 0, 100, 100},   // 2: far left
      {210, 150, 100, 100},  // 3: right but a row up
  };
  struct Case {
    engine::Vector2 direction;
    int expected;
  };
  for (const Case& c : {Case{{1, 0}, 0}, Case{{0, 1}, 1}, Case{{-1, 0}, 2}, Case{{0, -1}, -1}}) {
    EXPECT_EQ(hh::FocusNavigator::Nearest(from, c.direction, grid), c.expected) << c.direction.x << "," << c.direction.y;
  }
  EXPECT_EQ(hh::FocusNavigator::Nearest(from, {1, 0}, {}), -1);
}

TEST_F(NavigatorTest, ArrowsAndTabMoveTheFrameAndEnterPressesWhatIsInIt) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.defaultSelection = &screen.ButtonNamed("B").gameObject();
  screen.Show(true);
  Seconds(0.3f);
  Key(Key::RightArrow);  // the first key shows the frame on the default
  EXPECT_EQ(Focused(), "B");
  EXPECT_TRUE(navigator.IsFrameShown());
  Key(Key::RightArrow);
  EXPECT_EQ(Focused(), "C");
  Key(Key::RightArrow);  // nothing further right
  EXPECT_EQ(Focused(), "C");
  Key(Key::Tab);  // wraps to the start in reading order
  EXPECT_EQ(Focused(), "A");
  Key(Key::Return);
  EXPECT_EQ(screen.presses, (std::vector<int>{1, 0, 0}));

  // The frame sits around the focused button.
  Frames(1);
  const auto& frame = *engine.FindGameObject("Frame")->GetComponent<engine::ui::RectTransform>();
  const UiRect button = engine::ui::RectOf(screen.ButtonNamed("A").gameObject()).ScreenRect();
  EXPECT_NEAR(frame.anchoredPosition.x, button.x - hh::FocusNavigator::FRAME_MARGIN, 0.5f);
  EXPECT_NEAR(frame.sizeDelta.y, button.height + 2 * hh::FocusNavigator::FRAME_MARGIN, 0.5f);
}

TEST_F(NavigatorTest, EnterWithNothingFocusedPressesTheDefaultButton) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.defaultSelection = &screen.ButtonNamed("C").gameObject();
  screen.Show(true);
  Frames(1);
  Key(Key::KeypadEnter);
  EXPECT_EQ(screen.presses, (std::vector<int>{0, 0, 1}));
}

TEST_F(NavigatorTest, ThePadWorksTheSameButtons) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.Show(true);
  Frames(1);
  Pad(14);  // d-pad right: the frame appears on the first button
  Pad(14);
  EXPECT_EQ(Focused(), "B");
  Pad(0);  // A
  EXPECT_EQ(screen.presses, (std::vector<int>{0, 1, 0}));
  Pad(1);  // B goes back
  EXPECT_EQ(screen.backs, 1);
  EXPECT_FALSE(screen.IsShow());
}

TEST_F(NavigatorTest, OnlyTheFrontScreensButtonsCountDownToTheFirstModalOne) {
  ButtonsScreen& below = Buttons("Below", {"Low"});
  ButtonsScreen& middle = Buttons("Middle", {"Mid"});
  ButtonsScreen& top = Buttons("Top", {"High"});
  below.Show(true);
  middle.Show(true);
  top.Show(true);
  top.modal = false;  // a bar over the lobby: the lobby's buttons stay reachable
  Frames(1);
  std::vector<std::string> names;
  for (auto* s : navigator.Focusables()) names.push_back(s->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"High", "Mid"}));

  Key(Key::Escape);  // back goes to the front-most screen only
  EXPECT_EQ(top.backs, 1);
  EXPECT_EQ(middle.backs, 0);
}

TEST_F(NavigatorTest, EscWithNoScreenOpenIsTheGamesAndTheArrowsAreLeftAlone) {
  int backs = 0;
  navigator.onBackWithoutScreen = [&backs] { ++backs; };
  ButtonsScreen& hud = Buttons("Hud");
  hud.takesFocus = false;
  hud.Show(true);
  Frames(1);
  Key(Key::RightArrow);
  Key(Key::Return);
  EXPECT_EQ(navigator.focused(), nullptr);
  EXPECT_EQ(hud.presses, (std::vector<int>{0, 0, 0}));
  Key(Key::Escape);
  EXPECT_EQ(backs, 1);
}

TEST_F(NavigatorTest, MovingTheMouseHidesTheFrameUntilTheNextKey) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.Show(true);
  Frames(1);
  Key(Key::DownArrow);
  ASSERT_TRUE(navigator.IsFrameShown());
  inject.MouseMoveTo({400, 300});
  Frames(1);
  EXPECT_FALSE(navigator.IsFrameShown());
  Key(Key::RightArrow);  // shows the frame where it was, without moving it
  EXPECT_TRUE(navigator.IsFrameShown());
  EXPECT_EQ(Focused(), "A");
}

TEST_F(NavigatorTest, AButtonThatCannotBePressedIsSkipped) {
  ButtonsScreen& screen = Buttons("Screen");
  screen.ButtonNamed("B").SetInteractable(false);
  screen.Show(true);
  Frames(1);
  Key(Key::RightArrow);
  Key(Key::RightArrow);
  EXPECT_EQ(Focused(), "C");
}

}  // namespace
