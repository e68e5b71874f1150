#pragma once
// The engine's input: raw events are queued as they arrive (from the window, or from tests and
// the autopilot through InputInjector) and turned into one snapshot when a frame begins, so every
// reader in a frame sees the same state and the same events always give the same snapshot. The
// per-frame order is: events → snapshot → the UI takes the pointers it is under → the game's
// controls (joystick, look, buttons) are derived from what is left.
//
// Read it through the static Input class (input.h); the window layer pushes events with
// PushInputEvent (input_event.h) and reads mouseCaptured() to switch SDL's relative mouse mode.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/input/button_state.h"
#include "engine/input/game_controls.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

class InputSystem;

// Gets the pointers first each frame (the UI toolkit): it may claim touches and press on-screen
// buttons before the game's controls look at them. It is a system of the same engine added after
// the input system, so it lives as long as every call to it.
class PointerRouter {
 public:
  virtual ~PointerRouter() = default;
  virtual void RoutePointers(InputSystem& input) = 0;
};

inline constexpr int MOUSE_BUTTON_COUNT = 5;     // 0 left, 1 right, 2 middle, 3 and 4 extra
inline constexpr int GAMEPAD_AXIS_COUNT = 6;     // SDL_GameControllerAxis
inline constexpr int GAMEPAD_BUTTON_COUNT = 21;  // SDL_GameControllerButton
// The screen until the window (or a test) says otherwise: the UI's reference resolution.
inline constexpr int DEFAULT_SCREEN_WIDTH = 1920;
inline constexpr int DEFAULT_SCREEN_HEIGHT = 1080;

class InputSystem final : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine);

  void Push(InputEvent event) { queue_.push_back(std::move(event)); }
  void BeginFrame() override;

  // Keyboard.
  bool GetKey(Key key) const { return KeyState(key).held(); }
  bool GetKeyDown(Key key) const { return KeyState(key).down(); }
  bool GetKeyUp(Key key) const { return KeyState(key).up(); }
  bool anyKey() const;
  bool anyKeyDown() const;
  const std::string& inputString() const { return text_; }

  // Mouse; buttons are 0 left, 1 right, 2 middle.
  bool GetMouseButton(int button) const { return MouseState(button).held(); }
  bool GetMouseButtonDown(int button) const { return MouseState(button).down(); }
  bool GetMouseButtonUp(int button) const { return MouseState(button).up(); }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mousePositionDelta() const { return mousePosition_ - lastMousePosition_; }
  // Relative motion this frame (y up), what mouse look turns by while the mouse is captured.
  Vector2 mouseMotion() const { return mouseMotion_; }
  Vector2 mouseScrollDelta() const { return scroll_; }
  // The game asks for the mouse to be captured (hidden, relative motion) while playing on a
  // desktop; the window layer applies it. Losing focus gives it up.
  bool mouseCaptured() const { return mouseCaptured_; }
  void SetMouseCaptured(bool captured);
  // When on (the default), a left-button drag is one of the game's touches, so the desktop plays
  // like the phone; the UI sees the mouse either way.
  bool mouseAsTouch() const { return mouseAsTouch_; }
  void SetMouseAsTouch(bool on) { mouseAsTouch_ = on; }

  // Touches the game sees (the mouse's included when mouseAsTouch), in the order they began.
  const std::vector<Touch>& touches() const { return gameTouches_; }
  // Every pointer the UI sees: all fingers and the mouse's touch whatever mouseAsTouch says.
  const std::vector<Touch>& pointerTouches() const { return allTouches_; }
  // Taken by the UI: the touch stays marked until it ends.
  void ClaimTouch(int fingerId);
  // The mouse hovers (for highlight) only while it is not captured.
  bool mouseHovering() const { return !mouseCaptured_ && mouseSeen_; }

  // Game controllers, all connected pads merged; axes in -1..1 (triggers 0..1), SDL numbering.
  bool gamepadConnected() const { return !pads_.empty(); }
  float GetGamepadAxis(int axis) const;
  bool GetGamepadButton(int button) const { return PadState(button).held(); }
  bool GetGamepadButtonDown(int button) const { return PadState(button).down(); }
  bool GetGamepadButtonUp(int button) const { return PadState(button).up(); }

  // Screen size in pixels (the window's drawable, or what a test sets).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Focus. Losing it releases everything held (keys, buttons, touches, the joystick) and gives
  // up the mouse capture; the window layer pauses the game on it.
  bool hasFocus() const { return hasFocus_; }
  bool focusLostThisFrame() const { return focusLostThisFrame_; }
  Event<bool>& onFocusChanged() { return onFocusChanged_; }

  GameControls& controls() { return controls_; }
  const GameControls& controls() const { return controls_; }

  void SetPointerRouter(PointerRouter* router) { router_ = router; }

 private:
  struct TouchTrack {
    int fingerId = 0;
    int64_t sourceId = 0;
    bool isMouse = false;
    Vector2 position{0}, lastFramePosition{0}, startPosition{0};
    bool unreported = true;  // has not been seen in a snapshot yet: reports Began
    bool released = false;
    bool canceled = false;
    bool claimed = false;
    bool reportedOver = false;  // this frame reported it Ended or Canceled: it goes now
  };
  struct Pad {
    std::array<float, GAMEPAD_AXIS_COUNT> axes{};
    std::array<bool, GAMEPAD_BUTTON_COUNT> buttons{};
  };

  void Apply(const InputEvent& e);
  void ApplyMouseButton(const InputEvent& e, bool down);
  void ApplyTouch(const InputEvent& e);
  void ApplyGamepad(const InputEvent& e);
  void ReleaseEverything();
  void SampleButtons();
  void BuildTouches();
  void BeginTouch(int64_t sourceId, bool isMouse, Vector2 position);
  TouchTrack* FindTrack(int64_t sourceId, bool isMouse);
  int FreeFingerId() const;
  void RefreshPadButton(int button);
  Vector2 FromWindowPixels(float x, float y) const;
  const ButtonState& KeyState(Key key) const;
  const ButtonState& MouseState(int button) const;
  const ButtonState& PadState(int button) const;

  Engine* engine_;
  std::vector<InputEvent> queue_;

  std::array<ButtonState, KEY_COUNT> keys_{};
  std::array<ButtonState, MOUSE_BUTTON_COUNT> mouseButtons_{};
  std::array<ButtonState, GAMEPAD_BUTTON_COUNT> padButtons_{};
  std::map<int64_t, Pad> pads_;
  std::string text_;

  Vector2 mousePosition_{0}, lastMousePosition_{0}, mouseMotion_{0}, scroll_{0};
  bool mouseSeen_ = false;
  bool mouseCaptured_ = false;
  bool mouseAsTouch_ = true;

  std::vector<TouchTrack> tracks_;
  std::vector<Touch> allTouches_, gameTouches_;

  int screenWidth_ = DEFAULT_SCREEN_WIDTH;
  int screenHeight_ = DEFAULT_SCREEN_HEIGHT;
  bool hasFocus_ = true;
  bool focusLostThisFrame_ = false;
  Event<bool> onFocusChanged_;

  GameControls controls_;
  PointerRouter* router_ = nullptr;
};

// Adds the input system to `engine` unless it is there already.
InputSystem& InstallInput(Engine& engine);

}  // namespace engine
