#pragma once
// The win screen's multiplier bar: a handle slides to and fro along five segments that pay x2,
// x4, x6, x4 and x2 (more in the middle) until the player stops it.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}

namespace hh {

class ForceBar : public engine::Component {
 public:
  static constexpr int SEGMENTS = 5;
  static constexpr float SWEEP_SECONDS = 1.1f;  // one way along the bar

  engine::Handle<engine::ui::RectTransform> handle;
  float MinPosition = 0;  // the handle's x at either end, from the bar's left edge
  float MaxPosition = 1000;
  std::array<int, SEGMENTS> values{2, 4, 6, 4, 2};

  void Update() override;

  // The segment under the handle.
  int GetValue() const;
  // The value at handle position `x`.
  int ValueAt(float x) const;
  void StopRunning() { running_ = false; }
  void StartRunning();
  bool IsRunning() const { return running_; }
  // Puts the handle at `x` (tests and layouts).
  void SetHandle(float x);

 private:
  bool running_ = true;
  float phase_ = 0;  // 0..2: out along the bar, then back
};

}  // namespace hh
