// The game's view of its controls: look input in percent of the screen, the move stick, and the
// fire button's edges, fed through the same injector the autopilot uses.

#include <gtest/gtest.h>

#include <functional>

#include "controls/camera_config.h"
#include "controls/input_manager.h"
#include "engine/core/engine.h"
#include "engine/input/control_settings.h"
#include "engine/input/input_injector.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace {

using hh::InputManager;

// Input is injected as raw touches, buttons, keys and mouse moves, one engine step carries it
// through the input system, and the static InputManager queries are then read as the game would
// read them. Injection has to come before the step and the reads after it, because edges and drags
// last a single frame. The engine is declared first since the input system and the injector are
// both built from it, and members are constructed in order of declaration.
class InputManagerTest : public ::testing::Test {
 protected:
  // With this size one percent is 10 pixels across but 5 pixels up, so a mix-up of the axes shows
  // in the results.
  InputManagerTest() { inject.SetScreenSize(1000, 500); }
  void Frame() { engine.Step(1 / 60.0f); }

  engine::Engine engine;
  engine::InputSystem& input = engine::InstallInput(engine);
  engine::InputInjector inject{engine};
};

TEST_F(InputManagerTest, LookIsTheDragInPercentOfTheScreen) {
  inject.Look({500, -50});  // half the width right, a tenth of the height down
  Frame();
  EXPECT_FLOAT_EQ(InputManager::GetLookInput().x, 50);
  EXPECT_FLOAT_EQ(InputManager::GetLookInput().y, -10);
  Frame();
  EXPECT_EQ(InputManager::GetLookInput(), engine::Vector2(0));  // one frame's drag, then nothing
}

TEST_F(InputManagerTest, AFingerOnTheRightHalfLooksAndOnTheLeftHalfMoves) {
  // x = 800 lies on the right half of the 1000 wide screen. The touch gets a frame of its own so
  // that the move after it is measured from a known place.
  inject.TouchDown(1, {800, 250});
  Frame();
  inject.TouchMove(1, {900, 300});
  Frame();
  // 100 of 1000 pixels across and 50 of 500 up both come to 10 percent.
  EXPECT_NEAR(InputManager::GetLookInput().x, 10, 1e-3f);
  EXPECT_NEAR(InputManager::GetLookInput().y, 10, 1e-3f);
  EXPECT_EQ(InputManager::GetMoveInput(), engine::Vector2(0));
  // The looking finger lifts before the other lands, so the zero look below shows that a finger on
  // the left adds nothing to it.
  inject.TouchUp(1, {900, 300});
  inject.TouchDown(2, {200, 250});
  Frame();
  inject.TouchMove(2, {200, 400});  // straight up, far past the stick's reach
  Frame();
  EXPECT_EQ(InputManager::GetLookInput(), engine::Vector2(0));
  EXPECT_NEAR(InputManager::GetMoveInput().x, 0, 1e-3f);
  // The finger went 150 pixels up, yet the stick reads 1: its output is capped at full deflection.
  EXPECT_NEAR(InputManager::GetMoveInput().y, 1, 1e-3f);
  // Finger 2 is never lifted, so the zero that follows comes from the reset alone.
  InputManager::ResetJoystick();  // the stick lets go of the finger and centres
  Frame();
  EXPECT_EQ(InputManager::GetMoveInput(), engine::Vector2(0));
}

TEST_F(InputManagerTest, FireHasOneDownFrameThenHoldsThenOneReleasedFrame) {
  struct Step {
    bool press, release;         // what the hand does before the frame
    bool down, held, released;   // what the game reads in it
  };
  // The rows run in order as one press: pressed, kept down, let go, idle. Held is already true in
  // the down frame and already false in the released frame.
  const Step steps[] = {{true, false, true, true, false},
                        {false, false, false, true, false},
                        {false, true, false, false, true},
                        {false, false, false, false, false}};
  for (const Step& s : steps) {
    if (s.press) inject.PressButton(engine::control::ATTACK);
    if (s.release) inject.ReleaseButton(engine::control::ATTACK);
    Frame();
    EXPECT_EQ(InputManager::GetFireInputDown(), s.down);
    EXPECT_EQ(InputManager::GetFireInput(), s.held);
    EXPECT_EQ(InputManager::GetFireInputReleased(), s.released);
  }
}

TEST_F(InputManagerTest, JumpReloadAndTheSecondMouseButtonAreEdges) {
  inject.TapButton(engine::control::JUMP);
  inject.TapKey(engine::Key::R);
  // This button is not let go before the second frame, so the false read there proves an edge and
  // not a hold.
  inject.MouseDown(1);
  Frame();
  EXPECT_TRUE(InputManager::GetJumpInputDown());
  EXPECT_TRUE(InputManager::GetReloadInputDown());
  EXPECT_TRUE(InputManager::GetMeeleeAttackInputDown());
  Frame();
  EXPECT_FALSE(InputManager::GetJumpInputDown());
  EXPECT_FALSE(InputManager::GetReloadInputDown());
  EXPECT_FALSE(InputManager::GetMeeleeAttackInputDown());
}

// What a new player feels: the mouse turns by the same angle per pixel across and up, whatever
// the window's size, while a finger's drag keeps its parts-of-the-screen measure.
TEST_F(InputManagerTest, AMouseTurnsByAFixedAnglePerPixelOnBothAxesAtAnyWindowSize) {
  const hh::CameraConfig& config = hh::CameraConfig::Active();
  const float perPixel = engine::ControlSettings::DEFAULT_MOUSE_SENSITIVITY;
  engine::Input::SetMouseCaptured(true);
  for (const int width : {800, 2560}) {
    // The heights come to 450 and 1440, keeping one shape at two sizes.
    inject.SetScreenSize(width, width * 9 / 16);
    inject.MouseMoveBy({100, 40});
    Frame();
    const engine::Vector2 look = InputManager::GetLookInput();
    // Look input is multiplied by the sensitivity to give the turn, so the product is what must
    // stay fixed: 100 pixels give 100 * perPixel across and 40 give 40 * perPixel up, at either
    // width.
    EXPECT_NEAR(look.x * config.SensitivityX(), 100 * perPixel, 1e-3f) << width;
    EXPECT_NEAR(look.y * config.SensitivityY(), 40 * perPixel, 1e-3f) << width;
  }
}

TEST_F(InputManagerTest, EveryDeviceReachesTheSameActions) {
  engine::Input::SetMouseCaptured(true);
  struct Action {
    const char* name;
    std::function<void()> keyboard, mouseOrPad, touch;
    std::function<bool()> read;
  };
  const Action actions[] = {
      {"jump", [&] { inject.TapKey(engine::Key::Space); }, [&] { inject.GamepadButton(0, true); },
       [&] { inject.TapButton(engine::control::JUMP); }, InputManager::GetJumpInputDown},
      {"fire", [&] { inject.TapKey(engine::Key::F); }, [&] { inject.MouseDown(0); },
       [&] { inject.TapButton(engine::control::ATTACK); }, InputManager::GetFireInputDown},
      {"scope", [&] { inject.TapKey(engine::Key::V); }, [&] { inject.MouseDown(1); },
       [&] { inject.TapButton(engine::control::SCOPE); }, InputManager::GetScopeInputDown},
      {"switch weapon", [&] { inject.TapKey(engine::Key::C); }, [&] { inject.Wheel(1); },
       [&] { inject.TapButton(engine::control::SWITCH_WEAPON); }, InputManager::GetSwitchWeaponInputDown},
      {"reload", [&] { inject.TapKey(engine::Key::R); }, [&] { inject.GamepadButton(2, true); },
       [&] { inject.TapButton(engine::control::RELOAD); }, InputManager::GetReloadInputDown},
      {"pause", [&] { inject.TapKey(engine::Key::Escape); }, [&] { inject.GamepadButton(6, true); },
       [&] { inject.TapButton(engine::control::PAUSE); }, InputManager::GetPauseInputDown},
  };
  for (const Action& a : actions) {
    // The three hands are tried one after another against the same query, each starting from
    // released controls.
    for (const auto& hand : {a.keyboard, a.mouseOrPad, a.touch}) {
      hand();
      Frame();
      EXPECT_TRUE(a.read()) << a.name;
      // Everything any hand may have left down is lifted, whichever one ran, so that the next
      // press is a fresh edge.
      inject.MouseUp(0), inject.MouseUp(1);
      for (const int button : {0, 2, 6}) inject.GamepadButton(button, false);
      Frame();
      Frame();
      EXPECT_FALSE(a.read()) << a.name;
    }
  }
}

// A plain TEST without the fixture, so no engine is alive in it: the queries must fall back to
// zero and false instead of relying on an input system.
TEST(InputManagerWithoutEngine, AnswersNothingPressed) {
  EXPECT_EQ(InputManager::GetMoveInput(), engine::Vector2(0));
  EXPECT_EQ(InputManager::GetLookInput(), engine::Vector2(0));
  EXPECT_FALSE(InputManager::GetFireInput());
  EXPECT_FALSE(InputManager::GetJumpInputDown());
}

}  // namespace
