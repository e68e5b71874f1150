/*
 * Drives synthetic touches and mouse input through a headless engine and checks which UI element
 * receives them. The tests lay out canvases and elements in pixels, step a frame, inject input,
 * then step again, because the UI and the controls react to injected input during a Frame. Results
 * are read from a ClickCounter subscribed to a button, from the touch's claimedByUi flag, from a
 * widget's own state or from the game controls. Coordinates start at the bottom-left of a 1000 x
 * 500 screen.
 */
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/control_button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using RoutingTest = UiTest;

// Counts the clicks of the button it watches. The subscription captures this, so the counter has
// to stay at one address and outlive every frame that can still raise a click.
struct ClickCounter {
  int clicks = 0;
  void Watch(Button& b) {
    b.onClick.Subscribe([this] { ++clicks; });
  }
};

// The Image gives the pointer something to hit and is also what the button tints, as
// PressedButtonShowsThePressedTint reads back.
Button& MakeButton(GameObject& o) {
  o.AddComponent<Image>();
  return o.AddComponent<Button>();
}

TEST_F(RoutingTest, TapOnAButtonClicksItOnceAndTheTouchBelongsToTheUi) {
  GameObject& canvas = PixelCanvas();
  GameObject& play = Box(canvas, "Play", {100, 100, 200, 80});
  ClickCounter counter;
  counter.Watch(MakeButton(play));
  Frame();
  // The box spans x 100 to 300 and y 100 to 180, so this point is well inside it.
  inject.TouchDown(1, {150, 140});
  Frame();
  EXPECT_TRUE(Input::GetTouch(0).claimedByUi);
  // The id is taken from the touch the engine reports, not from the 1 that was injected.
  EXPECT_TRUE(ui.IsPointerOverUi(Input::GetTouch(0).fingerId));
  EXPECT_EQ(counter.clicks, 0);  // a click needs the release
  inject.TouchUp(1, {150, 140});
  Frame();
  EXPECT_EQ(counter.clicks, 1);
  // An idle frame after the release: the count has to stay at 1, so a click raised again would
  // show here.
  Frame();
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(RoutingTest, TouchBesideTheButtonIsNotTheUisAndClicksNothing) {
  GameObject& canvas = PixelCanvas();
  ClickCounter counter;
  counter.Watch(MakeButton(Box(canvas, "Play", {100, 100, 200, 80})));
  Frame();
  // Level with the button but 20 pixels to the right of its edge at x = 300.
  inject.TouchDown(1, {320, 140});
  Frame();
  EXPECT_FALSE(Input::GetTouch(0).claimedByUi);
  EXPECT_FALSE(ui.IsPointerOverUi(Input::GetTouch(0).fingerId));
  inject.TouchUp(1, {320, 140});
  Frame();
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(RoutingTest, ReleasingOffTheButtonDoesNotClick) {
  GameObject& canvas = PixelCanvas();
  ClickCounter counter;
  counter.Watch(MakeButton(Box(canvas, "Play", {100, 100, 200, 80})));
  Frame();
  inject.TouchDown(1, {150, 140});
  Frame();
  // The move and the release are injected together, so both are waiting when the frame starts. The
  // second Frame leaves room for a release handled one frame late, and a click arriving then would
  // be counted too.
  inject.TouchMove(1, {600, 400});
  inject.TouchUp(1, {600, 400});
  Frame();
  Frame();
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(RoutingTest, TheTopCanvasShieldsTheOneBelow) {
  GameObject& lobby = PixelCanvas("Lobby", 0);
  GameObject& popup = PixelCanvas("Popup", 5);
  ClickCounter below, above;
  below.Watch(MakeButton(Box(lobby, "Play", {100, 100, 200, 80})));
  // The popup's background covers the play button; it is a raycast target without handlers.
  Box(popup, "Background", {0, 0, 1000, 500}).AddComponent<Image>();
  // Close spans x 700 to 800 and y 300 to 400. It is created after Background, so as the later
  // sibling it lies above it and can be tapped.
  above.Watch(MakeButton(Box(popup, "Close", {700, 300, 100, 100})));
  Frame();
  Tap({150, 140});
  EXPECT_EQ(below.clicks, 0);
  Tap({750, 350});
  EXPECT_EQ(above.clicks, 1);
  // Sorting, not creation order, decides: put the lobby on top and it gets the tap.
  lobby.GetComponent<Canvas>()->BringToFront();
  // The same point as the first tap, which both Play and Background cover. Only the canvas order
  // has changed in between.
  Tap({150, 140});
  EXPECT_EQ(below.clicks, 1);
}

TEST_F(RoutingTest, LaterSiblingsAreOnTopWithinACanvas) {
  GameObject& canvas = PixelCanvas();
  ClickCounter first, second;
  first.Watch(MakeButton(Box(canvas, "A", {100, 100, 200, 200})));
  // A covers 100 to 300 and B covers 150 to 350 on both axes, so the tap at (200, 200) falls in
  // the shared square.
  second.Watch(MakeButton(Box(canvas, "B", {150, 150, 200, 200})));
  Frame();
  Tap({200, 200});
  EXPECT_EQ(first.clicks, 0);
  EXPECT_EQ(second.clicks, 1);
}

TEST_F(RoutingTest, AGroupThatDoesNotBlockRaycastsLetsTouchesThrough) {
  GameObject& lobby = PixelCanvas("Lobby", 0);
  GameObject& hud = PixelCanvas("Hud", 1);
  ClickCounter counter;
  counter.Watch(MakeButton(Box(lobby, "Play", {100, 100, 200, 80})));
  Box(hud, "Overlay", {0, 0, 1000, 500}).AddComponent<Image>();
  // The group sits on the canvas object and has to reach its child Overlay. That image covers the
  // whole screen and would otherwise take the tap, as Background does in the popup test.
  hud.AddComponent<CanvasGroup>().blocksRaycasts = false;
  Frame();
  Tap({150, 140});
  EXPECT_EQ(counter.clicks, 1);
}

// Covers both ways to disable a button: its own interactable flag and a CanvasGroup above it. A
// disabled button swallows the touch instead of passing it on to whatever lies behind.
TEST_F(RoutingTest, ButtonsThatCannotBeUsedStillTakeTheTouch) {
  GameObject& canvas = PixelCanvas();
  GameObject& play = Box(canvas, "Play", {100, 100, 200, 80});
  ClickCounter counter;
  Button& button = MakeButton(play);
  counter.Watch(button);
  button.SetInteractable(false);
  Frame();
  inject.TouchDown(1, {150, 140});
  Frame();
  EXPECT_TRUE(Input::GetTouch(0).claimedByUi);
  inject.TouchUp(1, {150, 140});
  Frame();
  EXPECT_EQ(counter.clicks, 0);
  // Switched on again so that the group alone is left to stop the second tap.
  button.SetInteractable(true);
  canvas.AddComponent<CanvasGroup>().interactable = false;
  Tap({150, 140});
  EXPECT_EQ(counter.clicks, 0);
}

TEST_F(RoutingTest, TapOnALabelReachesTheButtonBehindIt) {
  GameObject& canvas = PixelCanvas();
  GameObject& play = Box(canvas, "Play", {100, 100, 200, 80});
  ClickCounter counter;
  counter.Watch(MakeButton(play));
  GameObject& label = CreateElement(play, "Label");
  RectOf(label).Stretch();
  Text& text = label.AddComponent<Text>();
  text.text = "PLAY";
  // Makes the label itself the thing that is hit. It is stretched over the button and has no click
  // handler, so the click has to travel up to the parent that holds the Button.
  text.raycastTarget = true;
  Frame();
  Tap({150, 140});
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(RoutingTest, PressedButtonShowsThePressedTint) {
  GameObject& canvas = PixelCanvas();
  GameObject& play = Box(canvas, "Play", {100, 100, 200, 80});
  Button& button = MakeButton(play);
  Image& image = *play.GetComponent<Image>();
  Frame();
  inject.TouchDown(1, {150, 140});
  Frame();
  EXPECT_EQ(button.state(), SelectionState::Pressed);
  EXPECT_EQ(image.tint(), button.colors.pressedColor);
  inject.TouchUp(1, {150, 140});
  Frame();
  // A lifted finger leaves no hover behind, so the tint goes straight back to normal. The mouse in
  // the next test does hover, and highlights the button.
  EXPECT_EQ(image.tint(), button.colors.normalColor);
}

TEST_F(RoutingTest, MouseHoverHighlightsAndAClickIsAClick) {
  GameObject& canvas = PixelCanvas();
  GameObject& play = Box(canvas, "Play", {100, 100, 200, 80});
  ClickCounter counter;
  Button& button = MakeButton(play);
  counter.Watch(button);
  Frame();
  inject.MouseMoveTo({150, 140});
  Frame();
  EXPECT_EQ(button.state(), SelectionState::Highlighted);
  EXPECT_TRUE(ui.IsPointerOverUi(MOUSE_FINGER_ID));
  inject.Click({150, 140});
  // Two frames, so that the press and the release may be handled in separate ones.
  Frame();
  Frame();
  EXPECT_EQ(counter.clicks, 1);
  inject.MouseMoveTo({600, 140});
  Frame();
  EXPECT_EQ(button.state(), SelectionState::Normal);
  EXPECT_FALSE(ui.IsPointerOverUi(MOUSE_FINGER_ID));
}

// Follows one finger through press, slide and release. GetButtonDown holds for the first frame
// only, GetButton for as long as the finger is down, and GetButtonUp answers in the frame of the
// release.
TEST_F(RoutingTest, OnScreenControlButtonIsHeldWhileTheFingerStaysDown) {
  GameObject& canvas = PixelCanvas();
  GameObject& jump = Box(canvas, "Jump", {850, 50, 100, 100});
  jump.AddComponent<Image>();
  jump.AddComponent<ControlButton>().control = "Jump";
  GameControls& controls = input.controls();
  Frame();
  inject.TouchDown(4, {900, 100});
  Frame();
  EXPECT_TRUE(controls.GetButtonDown("Jump"));
  EXPECT_FALSE(controls.touchLook().active());  // on the right half, but the UI has it
  inject.TouchMove(4, {700, 300});  // sliding off keeps it held
  Frame();
  EXPECT_TRUE(controls.GetButton("Jump"));
  EXPECT_FALSE(controls.GetButtonDown("Jump"));
  // The finger moved from (900, 100) to (700, 300), yet none of that reaches the camera look: the
  // button keeps the finger it captured.
  EXPECT_EQ(controls.lookDelta(), Vector2(0));
  inject.TouchUp(4, {700, 300});
  Frame();
  EXPECT_TRUE(controls.GetButtonUp("Jump"));
}

TEST_F(RoutingTest, QuickTapOnAControlButtonGivesOneDownAndOneUp) {
  GameObject& canvas = PixelCanvas();
  GameObject& reload = Box(canvas, "Reload", {850, 50, 100, 100});
  reload.AddComponent<Image>();
  reload.AddComponent<ControlButton>().control = "Reload";
  GameControls& controls = input.controls();
  Frame();
  // Press and release both arrive before a single frame. They are still reported in two successive
  // frames, so game code that polls once a frame misses neither.
  inject.Tap({900, 100});
  Frame();
  EXPECT_TRUE(controls.GetButtonDown("Reload"));
  Frame();
  EXPECT_TRUE(controls.GetButtonUp("Reload"));
  EXPECT_FALSE(controls.GetButton("Reload"));
}

TEST_F(RoutingTest, HidingAHeldControlButtonLetsGo) {
  GameObject& canvas = PixelCanvas();
  GameObject& fire = Box(canvas, "Fire", {850, 50, 100, 100});
  fire.AddComponent<Image>();
  // The control name decides what is pressed, not the object's name: this object is called Fire
  // but drives Attack.
  fire.AddComponent<ControlButton>().control = "Attack";
  Frame();
  inject.TouchDown(4, {900, 100});
  Frame();
  // No release is ever injected and the finger is still down, so hiding the object is the only
  // thing that can let go of the control.
  fire.SetActive(false);
  Frame();
  EXPECT_FALSE(input.controls().GetButton("Attack"));
}

TEST_F(RoutingTest, DraggingAScrollViewScrollsAndCancelsTheItemsClick) {
  GameObject& canvas = PixelCanvas();
  GameObject& view = Box(canvas, "List", {100, 100, 300, 200});
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = CreateElement(view, "Content");
  // Anchor and pivot are both the top-left corner, so a growing anchoredPosition.y moves the
  // content up and shows what lies further down.
  RectOf(content).Place({0, 1}, {0, 0}, {300, 600}, {0, 1});
  scroll.content = &RectOf(content);
  ClickCounter counter;
  counter.Watch(MakeButton(Box(content, "Item", {0, 400, 300, 100})));
  Frame();
  inject.TouchDown(1, {200, 250});
  Frame();
  inject.TouchMove(1, {200, 300});  // past the drag threshold
  Frame();
  inject.TouchUp(1, {200, 300});
  Frame();
  EXPECT_EQ(counter.clicks, 0);
  EXPECT_NEAR(RectOf(content).anchoredPosition.y, 50, 1e-3f);
  // The content is 600 high in a 200 high view, which hides 400. Moving it 50 up leaves the
  // position at 1 - 50 / 400 = 0.875, where 1 is the top.
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 50.0f / 400.0f, 1e-4f);
}

TEST_F(RoutingTest, AToggleFlipsOnEachClickAndTellsItsListener) {
  GameObject& canvas = PixelCanvas();
  GameObject& sound = Box(canvas, "Sound", {100, 100, 100, 50});
  sound.AddComponent<Image>();
  Toggle& toggle = sound.AddComponent<Toggle>();
  std::vector<bool> seen;
  toggle.onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
  Frame();
  Tap({150, 120});
  Tap({150, 120});
  // The toggle starts off, so the first tap reports true and the second false. Comparing the whole
  // list also catches a listener told twice.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(RoutingTest, ButtonsThatDestroyTheirCanvasOnClickLeaveNothingDangling) {
  GameObject& canvas = PixelCanvas();
  Button& close = MakeButton(Box(canvas, "Close", {100, 100, 100, 50}));
  // The canvas is destroyed from inside the click, while the UI is still handling the release on
  // one of its buttons. After that frame the canvas and close references must not be used.
  close.onClick.Subscribe([&] { engine.Destroy(canvas); });
  Frame();
  inject.TouchDown(1, {150, 120});
  Frame();
  inject.TouchUp(1, {150, 120});
  Frame();
  Frame();
  // "Canvas" is the default name PixelCanvas gives. It was the only canvas, so nothing may be left
  // to draw either.
  EXPECT_EQ(engine.FindGameObject("Canvas"), nullptr);
  EXPECT_TRUE(ui.drawList().commands.empty());
}

}  // namespace
}  // namespace uitest
