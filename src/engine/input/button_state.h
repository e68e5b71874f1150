#pragma once
// One button's state as a frame sees it. Events arrive between frames; Sample() fixes the frame's
// view. A press and a release inside one frame still count: the button reads as held (and
// pressed) in that frame and as released in the next, so every tap gives exactly one down edge
// and one up edge, one frame apart.

namespace engine {

class ButtonState {
 public:
  void Press() {
    physical_ = true;
    pressedSinceSample_ = true;
  }
  void Release() { physical_ = false; }

  void Sample() {
    wasHeld_ = held_;
    held_ = physical_ || pressedSinceSample_;
    pressedSinceSample_ = false;
  }

  bool held() const { return held_; }
  bool down() const { return held_ && !wasHeld_; }
  bool up() const { return !held_ && wasHeld_; }
  bool physicallyHeld() const { return physical_; }

 private:
  bool physical_ = false;
  bool pressedSinceSample_ = false;
  bool held_ = false;
  bool wasHeld_ = false;
};

// A held flag with this frame's and the previous frame's value, for states combined from several
// sources that were each sampled already.
class EdgeState {
 public:
  void Set(bool held) {
    wasHeld_ = held_;
    held_ = held;
  }
  bool held() const { return held_; }
  bool down() const { return held_ && !wasHeld_; }
  bool up() const { return !held_ && wasHeld_; }

 private:
  bool held_ = false;
  bool wasHeld_ = false;
};

}  // namespace engine
