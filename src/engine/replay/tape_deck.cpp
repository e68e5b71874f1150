/*
 * Turns the live controls into tape frames and tape frames back into injected controls. BeginFrame
 * snapshots the input system through CaptureFrame and passes the result to the writer; Feed goes
 * the other way, one frame a call. Both rest on one numbering: bit i of a frame's mask belongs to
 * name i of the button list. Feed compares each mask with the one before, so frames are to be fed
 * in tape order.
 */
#include "engine/replay/tape_deck.h"

#include <optional>

#include "engine/core/time.h"
#include "engine/input/game_controls.h"
#include "engine/input/input_system.h"

namespace engine {

// Names past the first 64 are left out, since the mask has 64 bits.
std::vector<std::string> TapeButtons(const GameControls& controls) {
  std::vector<std::string> names;
  for (const ControlBinding& binding : controls.settings().bindings()) {
    if (names.size() < TAPE_MAX_BUTTONS) names.push_back(binding.control);
  }
  return names;
}

TapeFrame CaptureFrame(const InputSystem& input, float seconds, const std::vector<std::string>& buttons) {
  const GameControls& controls = input.controls();
  TapeFrame frame;
  frame.seconds = seconds;
  frame.screenWidth = input.screenWidth();
  frame.screenHeight = input.screenHeight();
  frame.move = controls.move();
  frame.moveSource = static_cast<int>(controls.moveSource());
  frame.look = controls.lookDelta();
  frame.aim = controls.aimLook();
  // With buttons 0 and 2 held the mask is 1 + 4 = 5.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (controls.GetButton(buttons[i])) frame.buttons |= 1ull << i;
  }
  return frame;
}

ControlsRecorder* ControlsRecorder::Install(Engine& engine, std::unique_ptr<TapeWriter> tape) {
  if (!engine.GetSystem<InputSystem>()) return nullptr;
  return &engine.AddSystem(std::make_unique<ControlsRecorder>(engine, std::move(tape)));
}

// The button list is taken once, here, so the bit numbers hold for the whole recording.
ControlsRecorder::ControlsRecorder(Engine& engine, std::unique_ptr<TapeWriter> tape)
    : engine_(&engine), tape_(std::move(tape)), buttons_(TapeButtons(InstallInput(engine).controls())) {}

void ControlsRecorder::BeginFrame() {
  const InputSystem* input = engine_->GetSystem<InputSystem>();
  if (input) tape_->Frame(CaptureFrame(*input, engine_->time().unscaledDeltaTime, buttons_));
}

ControlsPlayer::ControlsPlayer(Engine& engine, const Tape& tape) : engine_(&engine), tape_(&tape) {}

// Through the hands the autopilot uses: the stick, the look drag and the buttons, all taking
// effect when the next frame begins. The controls flip the drag once more when invert-Y is on,
// so it goes in flipped back and comes out as recorded.
float ControlsPlayer::Feed(size_t index) {
  // `index` must be below the tape's frame count.
  const TapeFrame& frame = tape_->frames[index];
  InputSystem& input = InstallInput(*engine_);
  GameControls& controls = input.controls();
  if (input.screenWidth() != frame.screenWidth || input.screenHeight() != frame.screenHeight) {
    input.SetScreenSize(frame.screenWidth, frame.screenHeight);
  }
  controls.SetInjectedMove(frame.move == Vector2(0) ? std::nullopt : std::optional<Vector2>(frame.move));
  // With invert-Y on, a recorded drag of y = 5 goes in as -5.
  const float flip = controls.settings().invertY() ? -1.0f : 1.0f;
  if (frame.look != Vector2(0)) controls.AddInjectedLook({frame.look.x, frame.look.y * flip});
  if (frame.aim != Vector2(0)) ++aimDropped_;
  // Only changes are injected: going from mask 3 to mask 6 releases button 0, presses button 2 and
  // leaves button 1 held.
  for (size_t i = 0; i < tape_->buttons.size(); ++i) {
    const uint64_t bit = 1ull << i;
    if ((frame.buttons & bit) == (held_ & bit)) continue;
    if (frame.buttons & bit) {
      controls.PressInjected(tape_->buttons[i]);
    } else {
      controls.ReleaseInjected(tape_->buttons[i]);
    }
  }
  held_ = frame.buttons;
  return frame.seconds;
}

}  // namespace engine
