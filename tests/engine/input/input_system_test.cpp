/*
 * Feeds raw events to the input system and checks the per-frame state that the static Input
 * queries give back. Events queue up until Frame steps the engine; the step turns them into held
 * states, one-frame edges and touch phases. When a press and its release arrive in the same frame,
 * the release is reported one frame later so that neither is lost. The last two tests need no
 * fixture: one queries Input with no engine, the other checks key names.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
  Engine engine;
  InputSystem& input = InstallInput(engine);
  InputInjector inject{engine};

  InputTest() { inject.SetScreenSize(1000, 500); }
  void Frame() { engine.Step(1 / 60.0f); }
};

struct Edges {
  bool held, down, up;
  friend bool operator==(const Edges&, const Edges&) = default;
};
// The queries are static and answer for the engine the fixture has built, so no input object is
// passed in.
Edges KeyEdges(Key k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, KeyDownAndUpEdgesLastExactlyOneFrame) {
  inject.KeyDown(Key::W);
  Frame();
  EXPECT_EQ(KeyEdges(Key::W), (Edges{true, true, false}));
  Frame();
  EXPECT_EQ(KeyEdges(Key::W), (Edges{true, false, false}));
  inject.KeyUp(Key::W);
  Frame();
  EXPECT_EQ(KeyEdges(Key::W), (Edges{false, false, true}));
  Frame();
  EXPECT_EQ(KeyEdges(Key::W), (Edges{false, false, false}));
}

TEST_F(InputTest, KeyTappedWithinOneFrameIsHeldThatFrameAndReleasedTheNext) {
  inject.TapKey(Key::Space);
  Frame();
  EXPECT_EQ(KeyEdges(Key::Space), (Edges{true, true, false}));
  // The key is already up in reality; this frame only reports the release held over from the tap.
  Frame();
  EXPECT_EQ(KeyEdges(Key::Space), (Edges{false, false, true}));
}

TEST_F(InputTest, RepeatedKeyDownsGiveNoSecondEdge) {
  inject.KeyDown(Key::A);
  Frame();
  inject.KeyDown(Key::A);  // auto-repeat
  Frame();
  EXPECT_EQ(KeyEdges(Key::A), (Edges{true, false, false}));
}

TEST_F(InputTest, ScancodesOutsideTheTableAreIgnored) {
  // One code below the key table and one past its end. Using either as an index would touch memory
  // outside the table.
  inject.Push(InputEvent::Key(true, -3));
  inject.Push(InputEvent::Key(true, KEY_COUNT + 7));
  Frame();
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TouchGoesThroughItsPhasesInScreenSpaceWithTheOriginBottomLeft) {
  inject.TouchDown(7, {100, 400});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.fingerId, 0);  // the game's ids start at 0 whatever the window's finger id is
  EXPECT_NEAR(t.position.x, 100, 1e-3);
  EXPECT_NEAR(t.position.y, 400, 1e-3);
  EXPECT_EQ(t.deltaPosition, Vector2(0));

  inject.TouchMove(7, {130, 380});
  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_NEAR(t.deltaPosition.x, 30, 1e-3);
  EXPECT_NEAR(t.deltaPosition.y, -20, 1e-3);
  // The start position stays where the finger landed, while the delta covers only the last frame.
  EXPECT_NEAR(t.startPosition.x, 100, 1e-3);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  inject.TouchUp(7, {130, 380});
  Frame();
  // An ended touch stays in the list for this one frame, so the game can react to it before it
  // disappears.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsNextFrame) {
  inject.Tap({500, 250});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerIdsAreTheLowestFreeAndReusedOnlyAfterTheEndWasReported) {
  inject.TouchDown(50, {10, 10});
  inject.TouchDown(51, {20, 10});
  Frame();
  inject.TouchUp(50, {10, 10});
  inject.TouchDown(52, {30, 10});  // lands while finger 0's end is still to be reported
  Frame();
  ASSERT_EQ(Input::touchCount(), 3);
  // Id 0 is still in use by the touch that is ending and 1 by the second finger, so the new one
  // gets 2.
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  inject.TouchDown(53, {40, 10});
  Frame();
  // The end of finger 0 was reported in the last frame, so its id is free again. New touches go to
  // the end of the list, hence the last index.
  EXPECT_EQ(Input::GetTouch(Input::touchCount() - 1).fingerId, 0);
}

TEST_F(InputTest, MouseDragIsATouchOnlyWhileMouseAsTouchIsOn) {
  inject.MouseMoveTo({200, 100});
  inject.MouseDown();
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, MOUSE_FINGER_ID);
  inject.MouseMoveTo({260, 100});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 60, 1e-3);

  Input::SetMouseAsTouch(false);
  // The button stays down throughout; only the touch made from it disappears from the game's list.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(input.pointerTouches().size(), 1u);  // the UI still sees the mouse
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, CapturingTheMouseCancelsItsTouchAndTurnsMotionIntoLook) {
  inject.MouseMoveTo({200, 100});
  inject.MouseDown();
  Frame();
  Input::SetMouseCaptured(true);
  // The touch is cancelled, not ended, so the game does not take the capture for a finished tap or
  // drag. It leaves the list one frame later.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  inject.MouseMoveBy({15, -4});
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 15);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -4);
}

TEST_F(InputTest, MouseButtonsUseLeftRightMiddleOrder) {
  // Button 3 comes out as index 1, which swaps right and middle compared with SDL's own order.
  inject.Push(InputEvent::MouseButton(true, 3, 0, 0));  // SDL's right button
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, LosingFocusReleasesEverythingAndSaysSo) {
  int focusEvents = 0;
  bool lastFocus = true;
  input.onFocusChanged().Subscribe([&](bool has) {
    ++focusEvents;
    lastFocus = has;
  });
  inject.KeyDown(Key::D);
  inject.TouchDown(1, {100, 100});
  inject.GamepadButton(0, true);
  Frame();
  Input::SetMouseCaptured(true);
  // No key, finger or pad button is released by an event of its own; the loss of focus has to
  // produce each of these endings.
  inject.LoseFocus();
  Frame();
  EXPECT_TRUE(input.focusLostThisFrame());
  EXPECT_FALSE(Input::hasFocus());
  EXPECT_EQ(KeyEdges(Key::D), (Edges{false, false, true}));
  EXPECT_TRUE(input.GetGamepadButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(Input::mouseCaptured());
  Input::SetMouseCaptured(true);  // refused while the window is in the background
  EXPECT_FALSE(Input::mouseCaptured());
  inject.GainFocus();
  Frame();
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_FALSE(input.focusLostThisFrame());
  // One call for the loss and one for the gain. The refused capture in between adds none.
  EXPECT_EQ(focusEvents, 2);
  EXPECT_TRUE(lastFocus);
}

TEST_F(InputTest, PadsAreMergedAndAPadRemovedLetsGoOfItsButtons) {
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadAdded, 4));
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadAdded, 9));
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadButtonDown, 4, 2));
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadButtonDown, 9, 2));
  // The raw range is scaled to -1..1: -32768 gives exactly -1 and 16384 about 0.5. The pads push
  // in opposite directions, so the choice must go by size and not by sign.
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadAxis, 4, 0, -32768));
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadAxis, 9, 0, 16384));
  Frame();
  EXPECT_TRUE(Input::gamepadConnected());
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0), -1.0f);  // the pad pushed furthest
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadRemoved, 4));
  Frame();
  // The button counts as held while at least one pad holds it, so removing pad 4 must not release
  // it.
  EXPECT_TRUE(Input::GetGamepadButton(2));  // pad 9 still holds it
  EXPECT_NEAR(Input::GetGamepadAxis(0), 0.5f, 1e-3);
  inject.Push(InputEvent::Gamepad(InputEventType::GamepadRemoved, 9));
  Frame();
  EXPECT_FALSE(Input::GetGamepadButton(2));
  EXPECT_FALSE(Input::gamepadConnected());
}

TEST_F(InputTest, TextAndWheelLastOneFrame) {
  // Text typed in several events within one frame is joined in the order it came.
  inject.TypeText("ab");
  inject.TypeText("c");
  inject.Wheel(2);
  Frame();
  EXPECT_EQ(Input::inputString(), "abc");
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
  Frame();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0);
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  inject.KeyDown(Key::Q);
  EXPECT_FALSE(Input::GetKey(Key::Q));
  Frame();
  EXPECT_TRUE(Input::GetKey(Key::Q));
}

// No Engine exists in this test, so the static queries have nothing to ask and must fall back to
// defaults, even GetTouch(0) with no touches.
TEST(InputWithoutEngine, QueriesAnswerNothingPressed) {
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::screenWidth(), DEFAULT_SCREEN_WIDTH);
}

TEST(KeyNames, ReadableNamesForSettingsScreens) {
  // A code without a name of its own, such as 300, still gets a text made from its number, so a
  // settings screen never shows a blank.
  const std::pair<Key, const char*> cases[] = {
      {Key::W, "W"}, {Key::Alpha0, "0"}, {Key::Alpha3, "3"}, {Key::F11, "F11"}, {Key::Space, "Space"},
      {Key::LeftShift, "Left Shift"}, {Key::Keypad4, "Keypad 4"}, {static_cast<Key>(300), "Key 300"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(KeyName(key), name) << static_cast<int>(key);
}

}  // namespace
