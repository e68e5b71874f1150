/*
 * Drives GameControls through a real Engine with injected touches, keys, mouse, pad and UI
 * buttons, and checks what the game would read back. Injected input waits in the engine until
 * Frame steps it, so a test injects first, steps once, then reads. Move, look and button edges
 * hold for the frame just stepped, which is why many tests step again to see a value end or fall
 * back to zero. The settings are changed on the same controls object that is being read.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

// A 1000 x 500 screen; the joystick reaches 100 px (0.2 of the shorter side) with a 0.1 dead zone.
struct ControlsTest : ::testing::Test {
  // The order of these members matters: the input system is installed into the engine, and the
  // injector and controls hang on what comes before them. The engine is built first and destroyed
  // last.
  Engine engine;
  InputSystem& input = InstallInput(engine);
  InputInjector inject{engine};
  GameControls& controls = input.controls();

  ControlsTest() {
    inject.SetScreenSize(1000, 500);
    controls.settings().joystickRadius = 0.2f;
    controls.settings().joystickDeadZone = 0.1f;
  }
  // One step of a sixtieth of a second; tests that work out a turn from a speed rely on this
  // length.
  void Frame() { engine.Step(1 / 60.0f); }
};

void ExpectVec(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(ControlsTest, JoystickAnchorsWhereTheFingerLandsAndReadsTheOffsetOverItsReach) {
  inject.TouchDown(1, {200, 200});
  Frame();
  EXPECT_TRUE(controls.joystick().active());
  ExpectVec(controls.joystick().anchor(), {200, 200});
  ExpectVec(controls.move(), {0, 0});

  inject.TouchMove(1, {260, 200});  // 0.6 of the reach: (0.6 - 0.1) / 0.9 after the dead zone
  Frame();
  ExpectVec(controls.move(), {0.5f / 0.9f, 0});
  EXPECT_EQ(controls.moveSource(), MoveSource::Joystick);
}

TEST_F(ControlsTest, JoystickClampsToItsReach) {
  inject.TouchDown(1, {200, 200});
  Frame();
  // The offset is five times the 100 px reach, so the knob stops at 200 + 100 * 0.6 = 260 and 200
  // + 100 * 0.8 = 280.
  inject.TouchMove(1, {200 + 300, 200 + 400});  // 500 px away, direction (0.6, 0.8)
  Frame();
  ExpectVec(controls.move(), {0.6f, 0.8f});
  ExpectVec(controls.joystick().knobPosition(), {260, 280});
  ExpectVec(controls.joystick().anchor(), {200, 200});  // the anchor does not follow
}

TEST_F(ControlsTest, JoystickReadsZeroInsideTheDeadZone) {
  inject.TouchDown(1, {200, 200});
  Frame();
  inject.TouchMove(1, {209, 200});  // 0.09 of the reach
  Frame();
  ExpectVec(controls.move(), {0, 0});
  // 0.11 of the reach gives (0.11 - 0.1) / 0.9, about 0.011. The output grows from zero at the
  // edge of the dead zone; without the rescaling it would jump straight to 0.11.
  inject.TouchMove(1, {211, 200});
  Frame();
  EXPECT_GT(controls.move().x, 0);
  EXPECT_LT(controls.move().x, 0.02f);
}

TEST_F(ControlsTest, ReleasingTheFingerResetsTheJoystick) {
  inject.TouchDown(1, {200, 200});
  Frame();
  inject.TouchMove(1, {200, 300});
  Frame();
  ExpectVec(controls.move(), {0, 1});
  inject.TouchUp(1, {200, 300});
  Frame();
  EXPECT_FALSE(controls.joystick().active());
  ExpectVec(controls.move(), {0, 0});
}

TEST_F(ControlsTest, ResetJoystickIgnoresTheHoldingFingerUntilItLandsAgain) {
  inject.TouchDown(1, {200, 200});
  Frame();
  inject.TouchMove(1, {200, 300});
  Frame();
  controls.ResetJoystick();
  ExpectVec(controls.move(), {0, 0});  // centred within the frame that reset it
  // The finger is still down and still moving, 90 px from its old anchor, yet it must not take the
  // stick back before it lifts.
  inject.TouchMove(1, {200, 290});
  Frame();
  ExpectVec(controls.move(), {0, 0});
  inject.TouchUp(1, {200, 290});
  Frame();
  inject.TouchDown(1, {300, 100});
  Frame();
  inject.TouchMove(1, {300, 0});
  Frame();
  ExpectVec(controls.move(), {0, -1});
}

// Stands in for the UI: takes every touch that lands while `claiming` is set.
struct ClaimingRouter : PointerRouter {
  bool claiming = false;
  void RoutePointers(InputSystem& in) override {
    // Claims only on the landing frame, so flipping `claiming` later does not change who owns a
    // touch already down.
    for (const Touch& t : in.pointerTouches()) {
      if (claiming && t.phase == TouchPhase::Began) in.ClaimTouch(t.fingerId);
    }
  }
};

// Which control a finger drives depends on the half it lands on; the middle line belongs to the
// left half. A touch the UI took drives neither.
TEST_F(ControlsTest, TheHalfAFingerLandsOnDecidesWhetherItMovesOrLooks) {
  struct Case {
    float x;
    bool claimed;
    bool moves, looks;
  };
  // 500 and 501 sit on either side of the middle of the 1000 px screen. The last two rows repeat
  // an outer position from each half with the touch claimed.
  const Case cases[] = {{100, false, true, false}, {500, false, true, false}, {501, false, false, true},
                        {900, false, false, true}, {100, true, false, false}, {900, true, false, false}};
  ClaimingRouter router;
  input.SetPointerRouter(&router);
  int finger = 10;
  for (const Case& c : cases) {
    router.claiming = c.claimed;
    inject.TouchDown(finger, {c.x, 250});
    Frame();
    // The offset (-40, 30) is 50 px long, half the reach, so it clears the dead zone on the left
    // half and is the exact look delta on the right.
    inject.TouchMove(finger, {c.x - 40, 250 + 30});
    Frame();
    EXPECT_EQ(controls.joystick().active(), c.moves) << c.x;
    EXPECT_EQ(controls.move() != Vector2(0), c.moves) << c.x;
    EXPECT_EQ(controls.touchLook().active(), c.looks) << c.x;
    if (c.looks) ExpectVec(controls.lookDelta(), {-40, 30});
    EXPECT_EQ(Input::GetTouch(0).claimedByUi, c.claimed) << c.x;
    inject.TouchUp(finger, {c.x - 40, 280});
    // The first frame reports the touch as ended and the second drops it from the list, so that
    // GetTouch(0) is the new finger in the next case.
    Frame();
    Frame();
    ++finger;
  }
  // The router is a local of this test while the input system belongs to the fixture and lives
  // longer, so it has to be detached before it goes.
  input.SetPointerRouter(nullptr);
}

TEST_F(ControlsTest, LookDragGivesPixelsMovedEachFrameStartingFromZero) {
  inject.TouchDown(1, {800, 200});
  inject.TouchMove(1, {820, 200});  // moved before the frame saw it land
  Frame();
  ExpectVec(controls.lookDelta(), {0, 0});
  // Measured from 820, where the finger was when its first frame ended: 850 - 820 = 30 and 190 -
  // 200 = -10.
  inject.TouchMove(1, {850, 190});
  Frame();
  ExpectVec(controls.lookDelta(), {30, -10});
  Frame();
  ExpectVec(controls.lookDelta(), {0, 0});
}

TEST_F(ControlsTest, SecondFingerOnTheRightDoesNotLookWhileTheFirstIsTracked) {
  inject.TouchDown(1, {800, 200});
  Frame();
  inject.TouchDown(2, {900, 300});
  Frame();
  // The second finger moves alone here, so any look at all would have to come from it.
  inject.TouchMove(2, {950, 300});
  Frame();
  ExpectVec(controls.lookDelta(), {0, 0});
  inject.TouchMove(1, {790, 200});
  Frame();
  ExpectVec(controls.lookDelta(), {-10, 0});
}

TEST_F(ControlsTest, CapturedMouseAimsByAFixedAnglePerPixelOnBothAxesAtAnyScreenSize) {
  controls.settings().SetMouseSensitivity(0.2f);
  inject.MouseMoveBy({10, 4});
  Frame();
  ExpectVec(controls.aimLook(), {0, 0});  // not captured: the mouse is a pointer
  Input::SetMouseCaptured(true);
  // The motion times 0.2 degrees gives 10 * 0.2 = 2 and 4 * 0.2 = 0.8 at both widths. Scaling by
  // screen size would make the two runs differ.
  for (const int width : {640, 3840}) {
    inject.SetScreenSize(width, width / 2);
    inject.MouseMoveBy({10, 4});
    Frame();
    ExpectVec(controls.aimLook(), {2, 0.8f});
    ExpectVec(controls.lookDelta(), {0, 0});  // the mouse is no finger
  }
}

TEST_F(ControlsTest, RightStickAimsAtTheLookSpeedOverTheFrameTime) {
  controls.settings().SetGamepadLookSpeed(120);
  inject.GamepadAxis(2, 1.0f);
  inject.GamepadAxis(3, -1.0f);  // pushed up
  Frame();
  // Both axes at full give a vector of length sqrt(2), which is cut to the unit circle. At 120
  // degrees a second one frame turns 2 degrees in all, about 1.41 on each axis.
  ExpectVec(controls.aimLook(), {120 / 60.0f / std::sqrt(2.0f), 120 / 60.0f / std::sqrt(2.0f)}, 0.01f);
}

TEST_F(ControlsTest, InvertYFlipsTheVerticalLookOfTheMouseTheStickAndTheDrag) {
  controls.settings().SetInvertY(true);
  Input::SetMouseCaptured(true);
  inject.MouseMoveBy({0, 10});
  Frame();
  EXPECT_LT(controls.aimLook().y, 0);
  // The mouse motion lasted only its own frame, so this second reading comes from the stick alone.
  inject.GamepadAxis(3, -1.0f);  // pushed up
  Frame();
  EXPECT_LT(controls.aimLook().y, 0);
  inject.GamepadAxis(3, 0);
  inject.Look({0, 20});
  Frame();
  ExpectVec(controls.lookDelta(), {0, -20});
}

TEST_F(ControlsTest, AWheelStepSwitchesWeaponOnlyWhileTheMouseIsCaptured) {
  inject.Wheel(1);
  Frame();
  EXPECT_FALSE(controls.GetButtonDown(control::SWITCH_WEAPON));  // a pointer scrolls the menus
  Input::SetMouseCaptured(true);
  inject.Wheel(-1);
  Frame();
  EXPECT_TRUE(controls.GetButtonDown(control::SWITCH_WEAPON));
  // A wheel has no release of its own; the button goes up by itself on the next frame.
  Frame();
  EXPECT_TRUE(controls.GetButtonUp(control::SWITCH_WEAPON));
}

TEST_F(ControlsTest, KeyboardMovesWithWasdAndArrowsAndDiagonalsAreNoFaster) {
  // Opposite keys cancel to zero, and two keys at right angles give sqrt(0.5) on each axis, which
  // keeps the length at 1.
  const std::pair<std::vector<Key>, Vector2> cases[] = {
      {{Key::W}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::LeftArrow}, {-1, 0}},
      {{Key::W, Key::D}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
      {{Key::A, Key::D}, {0, 0}},
  };
  for (const auto& [keys, expected] : cases) {
    for (Key k : keys) inject.KeyDown(k);
    Frame();
    ExpectVec(controls.move(), expected);
    // Everything is let go and stepped once, so that no key leaks into the next case.
    for (Key k : keys) inject.KeyUp(k);
    Frame();
  }
}

TEST_F(ControlsTest, LeftStickMovesForwardWhenPushedUpAndHasADeadZone) {
  inject.GamepadAxis(1, -1.0f);
  Frame();
  ExpectVec(controls.move(), {0, 1}, 1e-3f);
  EXPECT_EQ(controls.moveSource(), MoveSource::Gamepad);
  // A small push is read as zero, not as a slow walk, so a stick that rests slightly off centre
  // does not move the player.
  inject.GamepadAxis(1, -0.15f);
  Frame();
  ExpectVec(controls.move(), {0, 0});
}

TEST_F(ControlsTest, TheStrongestMoveSourceWins) {
  inject.KeyDown(Key::W);
  inject.TouchDown(1, {200, 200});
  Frame();
  // 55 px is (0.55 - 0.1) / 0.9 = 0.5, weaker than the full 1 of the W key.
  inject.TouchMove(1, {255, 200});  // half-way after the dead zone
  Frame();
  EXPECT_EQ(controls.moveSource(), MoveSource::Keyboard);
  ExpectVec(controls.move(), {0, 1});
  inject.TouchMove(1, {400, 200});
  Frame();
  EXPECT_EQ(controls.moveSource(), MoveSource::Joystick);  // as strong: the joystick comes first
  ExpectVec(controls.move(), {1, 0});
  // W is still held at full strength while the touch lifts, so the injected stick has to beat the
  // keyboard and not just fill a gap.
  inject.SetJoystick({0, -3});
  inject.TouchUp(1, {400, 200});
  Frame();
  EXPECT_EQ(controls.moveSource(), MoveSource::Injected);
  ExpectVec(controls.move(), {0, -1});  // cut to the unit circle
}

struct ButtonEdges {
  bool held, down, up;
  friend bool operator==(const ButtonEdges&, const ButtonEdges&) = default;
};

// Reads all three states together, so one comparison shows which of them is wrong.
ButtonEdges Edges(const GameControls& c, std::string_view name) {
  return {c.GetButton(name), c.GetButtonDown(name), c.GetButtonUp(name)};
}

TEST_F(ControlsTest, ButtonEdgesLastOneFrameWhateverHoldsTheButton) {
  struct Source {
    const char* what;
    // Presses the button on true and lets it go on false, so the loop below can treat every source
    // alike.
    std::function<void(bool)> set;
  };
  const Source sources[] = {
      {"key", [&](bool d) { d ? inject.KeyDown(Key::Space) : inject.KeyUp(Key::Space); }},
      {"pad", [&](bool d) { inject.GamepadButton(0, d); }},
      {"screen", [&](bool d) { d ? controls.PressOnScreen("Jump") : controls.ReleaseOnScreen("Jump"); }},
      {"injected", [&](bool d) { d ? inject.PressButton("Jump") : inject.ReleaseButton("Jump"); }},
  };
  for (const Source& s : sources) {
    s.set(true);
    Frame();
    EXPECT_EQ(Edges(controls, "Jump"), (ButtonEdges{true, true, false})) << s.what;
    Frame();
    EXPECT_EQ(Edges(controls, "Jump"), (ButtonEdges{true, false, false})) << s.what;
    s.set(false);
    Frame();
    EXPECT_EQ(Edges(controls, "Jump"), (ButtonEdges{false, false, true})) << s.what;
    // The quiet frame also leaves the button at rest for the next source, whose first frame must
    // show a fresh down edge.
    Frame();
    EXPECT_EQ(Edges(controls, "Jump"), (ButtonEdges{false, false, false})) << s.what;
  }
}

TEST_F(ControlsTest, ButtonTappedWithinOneFrameGivesDownThenUp) {
  // Down and up both arrive before the step. The up is held over to the next frame, since
  // otherwise the press would never be seen.
  inject.TapButton("Reload");
  Frame();
  EXPECT_EQ(Edges(controls, "Reload"), (ButtonEdges{true, true, false}));
  Frame();
  EXPECT_EQ(Edges(controls, "Reload"), (ButtonEdges{false, false, true}));
}

TEST_F(ControlsTest, TwoSourcesHoldingOneButtonGiveOneDownAndOneUp) {
  inject.KeyDown(Key::R);
  Frame();
  inject.PressButton("Reload");
  Frame();
  EXPECT_EQ(Edges(controls, "Reload"), (ButtonEdges{true, false, false}));
  // The injected press still holds the button, so letting go of the key must give no up edge. The
  // edges follow the combined state, not the single sources.
  inject.KeyUp(Key::R);
  Frame();
  EXPECT_EQ(Edges(controls, "Reload"), (ButtonEdges{true, false, false}));
  inject.ReleaseButton("Reload");
  Frame();
  EXPECT_EQ(Edges(controls, "Reload"), (ButtonEdges{false, false, true}));
}

TEST_F(ControlsTest, MouseButtonAttacksOnlyWhileCaptured) {
  inject.MouseDown(0);
  Frame();
  EXPECT_FALSE(controls.GetButton("Attack"));
  // Let go before capturing, so the down edge checked below belongs to a press made while
  // captured.
  inject.MouseUp(0);
  Frame();
  Input::SetMouseCaptured(true);
  inject.MouseDown(0);
  Frame();
  EXPECT_TRUE(controls.GetButtonDown("Attack"));
}

TEST_F(ControlsTest, TriggerHoldsItsControlPastHalfWay) {
  inject.GamepadAxis(5, 0.4f);
  Frame();
  EXPECT_FALSE(controls.GetButton("Attack"));
  inject.GamepadAxis(5, 0.6f);
  Frame();
  EXPECT_TRUE(controls.GetButtonDown("Attack"));
}

TEST_F(ControlsTest, RebindingMovesTheControlToTheNewKey) {
  controls.settings().SetKeyBinding("Jump", Key::J);
  // The old key must stop working as well as the new one starting to.
  inject.KeyDown(Key::Space);
  Frame();
  EXPECT_FALSE(controls.GetButton("Jump"));
  inject.KeyDown(Key::J);
  Frame();
  EXPECT_TRUE(controls.GetButtonDown("Jump"));
}

TEST_F(ControlsTest, LosingFocusLetsGoOfControlsAndCentresTheStick) {
  inject.PressButton("Scope");
  inject.SetJoystick({1, 0});
  inject.TouchDown(1, {200, 200});
  Frame();
  // No release is injected for the button, the stick or the finger; losing focus alone has to
  // clear all three.
  inject.LoseFocus();
  Frame();
  EXPECT_TRUE(controls.GetButtonUp("Scope"));
  ExpectVec(controls.move(), {0, 0});
  EXPECT_FALSE(controls.joystick().active());
}

TEST_F(ControlsTest, AxisRawReportsKeysAndStickUnshortened) {
  inject.KeyDown(Key::W);
  inject.KeyDown(Key::D);
  Frame();
  // Both axes read a full 1 here, where move() would cut the same diagonal to about 0.71 each.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Jump"), 0);
}

TEST_F(ControlsTest, UnknownButtonsReadReleased) {
  Frame();
  EXPECT_EQ(Edges(controls, "NoSuchButton"), (ButtonEdges{false, false, false}));
  // Binding an unknown name is refused with false, so it cannot create a new control by accident.
  EXPECT_FALSE(controls.settings().SetKeyBinding("NoSuchButton", Key::K));
}

}  // namespace
