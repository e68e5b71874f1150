// A game controller reaches the game's actions through SDL itself: a virtual pad is attached to
// SDL, moved and pressed, and its events go through the same translation and forwarding as the
// window's, into the engine's input and out of the input manager as move, look and buttons.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "controls/camera_config.h"
#include "controls/input_manager.h"
#include "engine/core/engine.h"
#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "render/sdl_input.h"

namespace {

using hh::InputManager;

// The fixture owns a whole input path: SDL, one virtual pad, an engine with input installed and
// the forwarder between them. A test sets the pad's state with Axis or Button, calls Frame to
// carry it through, and then reads the result from InputManager's static functions. Nothing set on
// the pad counts until the next Frame.
class SdlGamepadTest : public ::testing::Test {
 protected:
  SdlGamepadTest() {
    // SDL_Init returns 0 on success. On failure the constructor stops here, joystick_ stays null
    // and the ASSERT on Ready ends the test before it touches the pad.
    initialised_ = SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    if (!initialised_) return;
    SDL_VirtualJoystickDesc desc;
    // Clears the fields not set below, the optional callbacks among them, which SDL would
    // otherwise read as garbage pointers.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    engine::InstallInput(engine);
    Frame();  // the pad's arrival
  }
  // The joystick has to be closed while SDL is still running, so SDL_Quit comes last.
  ~SdlGamepadTest() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (initialised_) SDL_Quit();
  }

  // What SDL says since the last frame goes to the engine, then a frame reads it.
  void Frame() {
    // SDL holds back values set on a virtual joystick until this update, which applies them and
    // queues their events for the loop below.
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) forwarder_.Forward(engine, e);
    // One step is a sixtieth of a second, which the look speed test relies on when it divides by
    // 60.
    engine.Step(1.0f / 60.0f);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
  // The order matters: the engine is asked about a pad only once SDL and the joystick are known to
  // be up.
  bool Ready() const { return initialised_ && joystick_ && engine::Input::gamepadConnected(); }

  engine::Engine engine;
  render::SdlInputForwarder forwarder_;
  bool initialised_ = false;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlGamepadTest, TheLeftStickWalksAndTheRightStickLooksAtTheLookSpeed) {
  ASSERT_TRUE(Ready()) << SDL_GetError();
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // fully right
  Frame();
  // SDL's vertical stick axis grows downward while the game's move input grows forward, so -32767
  // has to come out as +1.
  EXPECT_NEAR(InputManager::GetMoveInput().y, 1, 1e-3f);
  EXPECT_NEAR(InputManager::GetMoveInput().x, 0, 1e-3f);
  const hh::CameraConfig& config = hh::CameraConfig::Active();
  // Look input times the sensitivity is the turn in degrees for one frame. The product must equal
  // the pad's speed per second divided by 60, so the sensitivity must not alter the pad's speed.
  const float degrees = InputManager::GetLookInput().x * config.SensitivityX();
  EXPECT_NEAR(degrees, engine::ControlSettings::DEFAULT_GAMEPAD_LOOK_SPEED / 60.0f, 0.05f);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Frame();
  EXPECT_EQ(InputManager::GetMoveInput(), engine::Vector2(0));
}

TEST_F(SdlGamepadTest, TriggersFireAndScopeAndTheFaceButtonsDoTheRest) {
  ASSERT_TRUE(Ready()) << SDL_GetError();
  // `hand` presses with true and lets go with false; `pressed` reads the down edge of the matching
  // action.
  struct Case {
    const char* what;
    std::function<void(bool)> hand;
    std::function<bool()> pressed;
  };
  const Case cases[] = {
      {"right trigger fires", [&](bool d) { Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, d ? 32767 : 0); },
       InputManager::GetFireInputDown},
      {"left trigger scopes", [&](bool d) { Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, d ? 32767 : 0); },
       InputManager::GetScopeInputDown},
      {"A jumps", [&](bool d) { Button(SDL_CONTROLLER_BUTTON_A, d); }, InputManager::GetJumpInputDown},
      {"X reloads", [&](bool d) { Button(SDL_CONTROLLER_BUTTON_X, d); }, InputManager::GetReloadInputDown},
      {"Y switches weapon", [&](bool d) { Button(SDL_CONTROLLER_BUTTON_Y, d); }, InputManager::GetSwitchWeaponInputDown},
      {"start pauses", [&](bool d) { Button(SDL_CONTROLLER_BUTTON_START, d); }, InputManager::GetPauseInputDown},
      {"the pad's up is the first booster",
       [&](bool d) { Button(SDL_CONTROLLER_BUTTON_DPAD_UP, d); },
       [] { return InputManager::GetButtonDown(engine::control::FREEZE); }},
  };
  // Each case takes three frames: pressed, still held, released. The last one returns the control
  // to rest, so the next case starts without it.
  for (const Case& c : cases) {
    c.hand(true);
    Frame();
    EXPECT_TRUE(c.pressed()) << c.what;
    Frame();
    EXPECT_FALSE(c.pressed()) << c.what << ": one down edge per press";
    c.hand(false);
    Frame();
  }
}

}  // namespace
