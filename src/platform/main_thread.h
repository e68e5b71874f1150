#pragma once
// How the stand-ins deliver their callbacks: on the main thread, from the current engine's tween
// pass, on real (unscaled) time, so a paused game (time scale 0) still sees its ad finish and its
// fetch complete, as on a phone. Every call scheduled through an instance is dropped once the
// instance is gone, so a service may be destroyed with work still pending.

#include <functional>
#include <memory>

namespace platform {

class MainThreadCalls {
 public:
  // Runs `work` after `seconds` of real time (0: at the next tween pass, never right away).
  void After(float seconds, std::function<void()> work);
  // Calls `tick` every frame with the seconds left, from `seconds` down to 0, then `done`.
  void Countdown(float seconds, std::function<void(float remaining)> tick, std::function<void()> done);

 private:
  // Guards the scheduled closures: they hold it weakly and do nothing once it has expired.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace platform
