#pragma once
// Between a tape and the input system: the recorder writes down, each frame, the controls the
// input system has just handed the game; the player puts a tape's frame back into the controls
// before the frame that reads them. Whoever drives the controls (a person at the window, the
// autopilot) meets the game there, so a tape made either way plays back the same.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/replay/controls_tape.h"

namespace engine {

class GameControls;
class InputSystem;

// The buttons a tape names: every control the settings bind, in the settings' order.
std::vector<std::string> TapeButtons(const GameControls& controls);

// The frame the input system hands the game now, as a tape keeps it.
TapeFrame CaptureFrame(const InputSystem& input, float seconds, const std::vector<std::string>& buttons);

class ControlsRecorder final : public EngineSystem {
 public:
  // Records `engine`'s controls into `tape` (already open) from the next frame on. It must come
  // after the input system among the engine's systems, so it reads the controls of the frame that
  // is beginning; Install refuses (returns null) otherwise.
  static ControlsRecorder* Install(Engine& engine, std::unique_ptr<TapeWriter> tape);

  ControlsRecorder(Engine& engine, std::unique_ptr<TapeWriter> tape);
  void BeginFrame() override;

  TapeWriter& tape() { return *tape_; }

 private:
  Engine* engine_;
  std::unique_ptr<TapeWriter> tape_;
  std::vector<std::string> buttons_;
};

class ControlsPlayer {
 public:
  // Plays `tape` (which must outlive the player) into `engine`'s controls.
  ControlsPlayer(Engine& engine, const Tape& tape);

  // Puts frame `index` (0 for frame 1) into the controls, for the next frame to read, and
  // returns that frame's length.
  float Feed(size_t index);
  // Frames whose aim (the mouse or the right stick turning the view) could not be given back:
  // the controls take no aim from outside yet.
  int64_t aimDropped() const { return aimDropped_; }

 private:
  Engine* engine_;
  const Tape* tape_;
  uint64_t held_ = 0;
  int64_t aimDropped_ = 0;
};

}  // namespace engine
