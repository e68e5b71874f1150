/*
 * Collects raw events in a queue and, in BeginFrame, applies them to keys, mouse, pads and touch
 * tracks before publishing the frame's view of them. Fingers and the left mouse button share one
 * kind of track, from which BuildTouches makes one list for the UI and one for the game.
 * SetScreenSize, SetMouseCaptured and ClaimTouch act at once when called directly. Pads are stored
 * separately by instance id but read as one.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace engine {

namespace {

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game asks for 0 left, 1 right, 2 middle.
int GameMouseButton(int sdlButton) {
  switch (sdlButton) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    // Extra buttons 4 and 5 become 3 and 4. A code of 0 becomes -1, which ApplyMouseButton
    // rejects.
    default: return sdlButton - 1;
  }
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Returned by reference for codes out of range, so the getters can call held(), down() or up()
// without a check of their own.
const ButtonState kReleased{};

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(&engine) {}

InputSystem& InstallInput(Engine& engine) {
  if (InputSystem* existing = engine.GetSystem<InputSystem>()) return *existing;
  InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>(engine));
  // Without a store yet the defaults serve; whoever opens the store later reloads the settings.
  if (Prefs::IsOpen()) input.controls().settings().Load();
  return input;
}

void PushInputEvent(Engine& engine, InputEvent event) { InstallInput(engine).Push(std::move(event)); }

// One frame's snapshot. Events apply in arrival order, then every button fixes its view of the
// frame, touches are reported, the UI takes its pointers and the controls read what is left.
void InputSystem::BeginFrame() {
  // Saved before any event is applied, so mousePositionDelta() covers all of the frame's movement.
  lastMousePosition_ = mousePosition_;
  mouseMotion_ = scroll_ = Vector2(0);
  text_.clear();
  focusLostThisFrame_ = false;

  std::vector<InputEvent> events;
  // Empties the queue before applying, so an event pushed by a focus listener waits for the next
  // frame and cannot disturb the loop below.
  events.swap(queue_);
  for (const InputEvent& e : events) Apply(e);

  SampleButtons();
  BuildTouches();
  if (router_) router_->RoutePointers(*this);
  controls_.Update(*this, engine_->time().unscaledDeltaTime);
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      // The same bounds as KeyState: code 0 is refused along with negative and too large ones.
      if (e.code <= 0 || e.code >= KEY_COUNT) return;
      if (e.type == InputEventType::KeyDown) {
        if (!keys_[size_t(e.code)].physicallyHeld()) keys_[size_t(e.code)].Press();  // repeats add nothing
      } else {
        keys_[size_t(e.code)].Release();
      }
      return;
    case InputEventType::MouseMotion:
      mousePosition_ = FromWindowPixels(e.x, e.y);
      // Added up, since one frame may hold several motions; the window's dy points down, so its
      // sign is flipped.
      mouseMotion_ += Vector2(e.dx, -e.dy);
      mouseSeen_ = true;
      if (TouchTrack* t = FindTrack(0, true)) t->position = mousePosition_;
      return;
    case InputEventType::MouseButtonDown: ApplyMouseButton(e, true); return;
    case InputEventType::MouseButtonUp: ApplyMouseButton(e, false); return;
    case InputEventType::MouseWheel: scroll_ += Vector2(e.dx, e.dy); return;
    case InputEventType::TouchDown:
    case InputEventType::TouchMotion:
    case InputEventType::TouchUp: ApplyTouch(e); return;
    case InputEventType::GamepadAdded:
    case InputEventType::GamepadRemoved:
    case InputEventType::GamepadAxis:
    case InputEventType::GamepadButtonDown:
    case InputEventType::GamepadButtonUp: ApplyGamepad(e); return;
    case InputEventType::TextInput: text_ += e.text; return;
    case InputEventType::FocusLost:
      if (!hasFocus_) return;
      hasFocus_ = false;
      focusLostThisFrame_ = true;
      // Runs before the listeners, so they already find the focus gone and the mouse capture given
      // up.
      ReleaseEverything();
      onFocusChanged_.Invoke(false);
      return;
    case InputEventType::FocusGained:
      if (hasFocus_) return;
      hasFocus_ = true;
      onFocusChanged_.Invoke(true);
      return;
    // Takes effect in the middle of the batch: later events are converted with the new size,
    // earlier ones keep the old.
    case InputEventType::ScreenResized: SetScreenSize(int(e.x), int(e.y)); return;
  }
}

void InputSystem::ApplyMouseButton(const InputEvent& e, bool down) {
  const int button = GameMouseButton(e.code);
  if (button < 0 || button >= MOUSE_BUTTON_COUNT) return;
  mousePosition_ = FromWindowPixels(e.x, e.y);
  mouseSeen_ = true;
  ButtonState& state = mouseButtons_[size_t(button)];
  if (down && !state.physicallyHeld()) state.Press();
  if (!down) state.Release();
  if (button != 0) return;
  TouchTrack* touch = FindTrack(0, true);
  // No touch starts while the mouse is captured, though the button itself still counts as pressed.
  if (down && !touch && !mouseCaptured_) BeginTouch(0, true, mousePosition_);
  if (!down && touch) touch->released = true;
}

void InputSystem::ApplyTouch(const InputEvent& e) {
  const Vector2 position(e.x * float(screenWidth_), (1 - e.y) * float(screenHeight_));
  TouchTrack* track = FindTrack(e.id, false);
  // A second down for a finger already tracked starts nothing new; it falls through and just moves
  // the track.
  if (e.type == InputEventType::TouchDown && !track) {
    BeginTouch(e.id, false, position);
    return;
  }
  if (!track) return;  // motion or lift of a finger we never saw land (it landed before focus)
  track->position = position;
  if (e.type == InputEventType::TouchUp) track->released = true;
}

void InputSystem::BeginTouch(int64_t sourceId, bool isMouse, Vector2 position) {
  TouchTrack t;
  t.fingerId = isMouse ? MOUSE_FINGER_ID : FreeFingerId();
  t.sourceId = sourceId;
  t.isMouse = isMouse;
  t.position = t.lastFramePosition = t.startPosition = position;
  tracks_.push_back(t);
}

InputSystem::TouchTrack* InputSystem::FindTrack(int64_t sourceId, bool isMouse) {
  for (TouchTrack& t : tracks_) {
    // Finished tracks are skipped, so a finger that lifts and lands again within one batch gets a
    // new track while the old one still waits to report its end. The mouse has a single source, so
    // its id is not compared.
    if (t.isMouse == isMouse && (isMouse || t.sourceId == sourceId) && !t.released && !t.canceled) return &t;
  }
  return nullptr;
}

int InputSystem::FreeFingerId() const {
  for (int id = 0;; ++id) {
    if (id == MOUSE_FINGER_ID) continue;
    // Counts finished tracks not yet removed, so two touches in one frame cannot share an id. With
    // 0 and 2 taken, the next finger gets 1, unless that is the mouse's number.
    const bool used = std::any_of(tracks_.begin(), tracks_.end(), [id](const TouchTrack& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

void InputSystem::ApplyGamepad(const InputEvent& e) {
  switch (e.type) {
    // Indexing creates a pad at rest, or leaves a known one as it is. Axis and button events below
    // do the same for an unknown id.
    case InputEventType::GamepadAdded: pads_[e.id]; return;
    case InputEventType::GamepadRemoved:
      pads_.erase(e.id);
      // The pad's held buttons went with it, so each merged button is checked again and let go if
      // no other pad holds it.
      for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b) RefreshPadButton(b);
      return;
    case InputEventType::GamepadAxis:
      if (e.code < 0 || e.code >= GAMEPAD_AXIS_COUNT) return;
      // The clamp matters at the low end: -32768 / 32767 falls just below -1.
      pads_[e.id].axes[size_t(e.code)] = std::clamp(float(e.value) / 32767.0f, -1.0f, 1.0f);
      return;
    default: {
      if (e.code < 0 || e.code >= GAMEPAD_BUTTON_COUNT) return;
      const bool down = e.type == InputEventType::GamepadButtonDown;
      bool& held = pads_[e.id].buttons[size_t(e.code)];
      if (down && !held) padButtons_[size_t(e.code)].Press();
      // Stored before RefreshPadButton, which reads it to decide whether any pad still holds the
      // button.
      held = down;
      RefreshPadButton(e.code);
    }
  }
}

void InputSystem::RefreshPadButton(int button) {
  const bool anyHeld = std::any_of(pads_.begin(), pads_.end(), [button](const auto& p) { return p.second.buttons[size_t(button)]; });
  if (!anyHeld) padButtons_[size_t(button)].Release();
}

float InputSystem::GetGamepadAxis(int axis) const {
  if (axis < 0 || axis >= GAMEPAD_AXIS_COUNT) return 0;
  float strongest = 0;  // with several pads, the one pushed furthest speaks
  for (const auto& [id, pad] : pads_) {
    const float v = pad.axes[size_t(axis)];
    // Strictly greater, so on a tie the pad with the lower id wins, as the map is ordered by id.
    if (std::abs(v) > std::abs(strongest)) strongest = v;
  }
  return strongest;
}

void InputSystem::ReleaseEverything() {
  for (ButtonState& k : keys_) k.Release();
  for (ButtonState& b : mouseButtons_) b.Release();
  for (auto& [id, pad] : pads_) {
    pad.buttons.fill(false);
    pad.axes.fill(0);
  }
  for (ButtonState& b : padButtons_) b.Release();
  // Marked and not erased, so BuildTouches can still report them as Canceled.
  for (TouchTrack& t : tracks_) t.canceled = true;
  mouseCaptured_ = false;
  controls_.ReleaseAll();
}

void InputSystem::SetMouseCaptured(bool captured) {
  if (captured == mouseCaptured_) return;
  if (captured && !hasFocus_) return;  // the window cannot capture what it has not got
  mouseCaptured_ = captured;
  if (captured) {
    if (TouchTrack* t = FindTrack(0, true)) t->canceled = true;  // a drag in progress is no touch any more
  }
}

void InputSystem::SampleButtons() {
  for (ButtonState& k : keys_) k.Sample();
  for (ButtonState& b : mouseButtons_) b.Sample();
  for (ButtonState& b : padButtons_) b.Sample();
}

// Gives each track one phase per frame. A tap that lands and lifts in one batch reports Began in
// this frame, then Ended in the next, and is removed at the end of that pass. Canceled takes
// precedence over Ended.
void InputSystem::BuildTouches() {
  allTouches_.clear();
  for (TouchTrack& t : tracks_) {
    Touch touch;
    touch.fingerId = t.fingerId;
    touch.position = t.position;
    touch.startPosition = t.startPosition;
    touch.claimedByUi = t.claimed;
    if (t.unreported) {
      touch.phase = TouchPhase::Began;  // even if it lifted already: it ends next frame
      t.unreported = false;
    } else {
      touch.deltaPosition = t.position - t.lastFramePosition;
      touch.phase = t.canceled ? TouchPhase::Canceled
                    : t.released ? TouchPhase::Ended
                    : touch.deltaPosition != Vector2(0) ? TouchPhase::Moved
                                                        : TouchPhase::Stationary;
    }
    t.lastFramePosition = t.position;
    t.reportedOver = IsOver(touch.phase);
    allTouches_.push_back(touch);
  }
  // The lists hold copies, so the final phase stays readable for the rest of the frame after its
  // track is gone.
  std::erase_if(tracks_, [](const TouchTrack& t) { return t.reportedOver; });
  gameTouches_.clear();
  for (const Touch& t : allTouches_) {
    if (mouseAsTouch_ || t.fingerId != MOUSE_FINGER_ID) gameTouches_.push_back(t);
  }
}

void InputSystem::ClaimTouch(int fingerId) {
  for (TouchTrack& t : tracks_) {
    if (t.fingerId == fingerId) t.claimed = true;
  }
  // The router runs after the lists are built, so this frame's copies need the mark too; the one
  // on the track carries it into later frames.
  for (auto* list : {&allTouches_, &gameTouches_}) {
    for (Touch& t : *list) {
      if (t.fingerId == fingerId) t.claimedByUi = true;
    }
  }
}

void InputSystem::SetScreenSize(int width, int height) {
  // Keeps the last good size. A zero would also break InputInjector, which divides finger
  // positions by it.
  if (width <= 0 || height <= 0) {
    Log::Warning("Input: ignoring a screen size of " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

bool InputSystem::anyKey() const {
  // Looks at the keyboard alone; mouse and pad buttons do not count.
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.held(); });
}

bool InputSystem::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.down(); });
}

Vector2 InputSystem::FromWindowPixels(float x, float y) const { return {x, float(screenHeight_) - y}; }

const ButtonState& InputSystem::KeyState(Key key) const {
  const int code = static_cast<int>(key);
  return code > 0 && code < KEY_COUNT ? keys_[size_t(code)] : kReleased;
}

const ButtonState& InputSystem::MouseState(int button) const {
  return button >= 0 && button < MOUSE_BUTTON_COUNT ? mouseButtons_[size_t(button)] : kReleased;
}

const ButtonState& InputSystem::PadState(int button) const {
  return button >= 0 && button < GAMEPAD_BUTTON_COUNT ? padButtons_[size_t(button)] : kReleased;
}

}  // namespace engine
