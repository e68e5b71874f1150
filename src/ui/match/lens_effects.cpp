/*
 * Drives two full-screen canvases. The lens keeps two plain numbers, transparency and bloodAmount,
 * which tweens change over time and LateUpdate turns into image alphas each frame, so effects
 * never touch the images themselves. The speed lines need no tween: they flicker on their own
 * clock whenever Update runs.
 */
#include "ui/match/lens_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {
constexpr engine::ui::Color LENS_COLOR = engine::ui::Color::FromRgba32(0x3A0408FF);
constexpr float PULSE_SECONDS = 0.4f, SPLASH_SECONDS = 0.3f;
constexpr float SPEED_LINES_FLICKER = 9;  // times a second
}  // namespace

void NextBotLens::Build() {
  takesFocus = false;
  lens = &widgets::Picture(gameObject(), "Lens", std::string(pictures::LENS), {0.5f, 0.5f}, {0, 0}, {0, 0}, LENS_COLOR);
  // The picture is created with size zero and gets its real size here, by stretching to its
  // parent.
  engine::ui::RectOf(lens->gameObject()).Stretch();
  blood = &widgets::Picture(gameObject(), "Blood", std::string(pictures::BLOOD), {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::ui::RectOf(blood->gameObject()).Stretch();
  ResetLens();
}

void NextBotLens::ResetLens() {
  // Both tweens must die before the values are reset, or a running one would overwrite them on its
  // next step. The direct LateUpdate call then shows the reset at once.
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.Kill(pulse_);
  tweens.Kill(splash_);
  transparency = LEN_DEFAULT_TRANSPARENCY;
  bloodAmount = 0;
  LateUpdate();
}

void NextBotLens::LateUpdate() {
  // Doubling maps the range 0 to 0.5 onto alpha 0 to 1.
  if (engine::ui::Image* l = lens.Get()) l->color = LENS_COLOR.WithAlpha(transparency * 2);  // 0.5 draws the lens whole
  if (engine::ui::Image* b = blood.Get()) b->color = engine::ui::Color::White().WithAlpha(bloodAmount);
}

// Falls from 0.5 to 0 by 0.15 s, stays clear until 0.25 s, then climbs back by 0.4 s. At 0.075 s
// and again at 0.325 s it gives 0.25; min caps it at the default afterwards.
float NextBotLens::AttackPulseAt(float t) {
  if (t < 0.15f) return LEN_DEFAULT_TRANSPARENCY * (1 - t / 0.15f);
  if (t < 0.25f) return 0;
  return std::min(LEN_DEFAULT_TRANSPARENCY, LEN_DEFAULT_TRANSPARENCY * (t - 0.25f) / 0.15f);
}

float NextBotLens::BloodSplashAt(float t) {
  if (t < 0.15f) return t / 0.15f;
  // Peaks at 1 at 0.15 s and is back to 0 at 0.3 s; max stops it going negative later.
  return std::max(0.0f, 1 - (t - 0.15f) / 0.15f);
}

void NextBotLens::Run(float seconds, float (*curve)(float), float NextBotLens::*value) {
  engine::Handle<NextBotLens> self(this);
  // The member being animated decides which tween id is used, so a new pulse replaces a running
  // pulse but leaves a splash alone.
  engine::TweenId& id = value == &NextBotLens::transparency ? pulse_ : splash_;
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.Kill(id);
  // Running from 0 to `seconds` in `seconds` with linear easing makes the tweened value the
  // elapsed time, which is what the curves expect. Another easing would distort their timing.
  id = tweens.Float(GetInstanceId(), 0, seconds, seconds, [self, curve, value](float t) {
                if (NextBotLens* lensScreen = self.Get()) lensScreen->*value = curve(t);
              })
           .SetEase(engine::Ease::Linear)
           .id();
}

void NextBotLens::AttackLenFX() { Run(PULSE_SECONDS, AttackPulseAt, &NextBotLens::transparency); }

void NextBotLens::SplashBloodFX() { Run(SPLASH_SECONDS, BloodSplashAt, &NextBotLens::bloodAmount); }

void FXBoosterSpeed::Build() {
  takesFocus = false;
  widgets::Picture(gameObject(), "Lines", std::string(pictures::SPEED_LINES), {0.5f, 0.5f}, {0, 0}, {2400, 2400},
                   engine::ui::Color::White().WithAlpha(0.6f));
}

void FXBoosterSpeed::Update() {
  time_ += engine::Time::unscaledDeltaTime();
  if (engine::Transform* lines = transform().Find("Lines")) {
    // Swings between 0 and 1 nine times a second, which takes the scale from 1 to 1.04 and the
    // alpha from 0.45 to 0.70. Unscaled time keeps it going during slow motion.
    const float flicker = 0.5f + 0.5f * std::sin(time_ * SPEED_LINES_FLICKER * 6.2831853f);
    lines->SetLocalScale(engine::Vector3(1 + 0.04f * flicker, 1 + 0.04f * flicker, 1));
    if (auto* image = lines->gameObject().GetComponent<engine::ui::Image>()) image->color.a = 0.45f + 0.25f * flicker;
  }
}

}  // namespace hh
