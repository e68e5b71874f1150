#pragma once
// What a monster sees through: a dark-red lens over the whole screen that clears for a moment
// when it attacks and is splashed with blood; and the speed lines of the speed booster.

#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Image;
}

namespace hh {

class NextBotLens : public UICanvas {
 public:
  static constexpr float LEN_DEFAULT_TRANSPARENCY = 0.5f;

  engine::Handle<engine::ui::Image> lens;
  engine::Handle<engine::ui::Image> blood;
  float transparency = LEN_DEFAULT_TRANSPARENCY;
  float bloodAmount = 0;

  void Build();
  void LateUpdate() override;
  // Blood 0, transparency back to its default.
  void ResetLens();
  // Clears the lens over 0.15 s and brings it back by 0.4 s.
  void AttackLenFX();
  // Blood rises over 0.15 s and falls over the next 0.15 s.
  void SplashBloodFX();

  // The pulse's transparency `t` seconds after it started (t from 0 to 0.4).
  static float AttackPulseAt(float t);
  static float BloodSplashAt(float t);

 private:
  void Run(float seconds, float (*curve)(float), float NextBotLens::*value);
  engine::TweenId pulse_, splash_;
};

class FXBoosterSpeed : public UICanvas {
 public:
  void Build();
  void Update() override;

 private:
  float time_ = 0;
};

}  // namespace hh
