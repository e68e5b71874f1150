#pragma once
// A marker in the world (over a quest's target, a pickup) that turns to face the camera and
// plays a short "appear" pop when it shows up; with a duration it hides itself after that many
// seconds. ShowFor plays the pop three times in a fixed rhythm and then hides the marker.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace hh {

class Indicator : public engine::Component {
 public:
  static constexpr float RHYTHM_SECONDS = 1.167f;
  static constexpr float APPEAR_SECONDS = 0.35f;

  float duration = 3;
  float timeStart = -1;  // game time the limit counts from; -1: no limit
  int appearPlays = 0;   // how many times "appear" has played

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The rhythm does not depend on `time`: the marker shows for three beats.
  void ShowFor(float time);

 private:
  void PlayAppear();
  bool rhythm_ = false;  // ShowFor is running: the enable does not start a time limit
  std::array<engine::TweenId, 3> beats_{};
};

}  // namespace hh
