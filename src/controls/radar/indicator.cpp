/*
 * Keeps a world marker turned to the main camera and decides when it pops and hides. Enabling
 * plays the pop and starts the time limit, Update enforces that limit, and ShowFor replaces it
 * with three scheduled beats that end by deactivating the object.
 */
#include "controls/radar/indicator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene_view/camera.h"

namespace hh {

void Indicator::OnEnable() {
  PlayAppear();
  timeStart = rhythm_ ? -1 : engine::Time::time();
}

// Kills what is keyed by the object's id; the beats are keyed by the component's id and keep
// running.
void Indicator::OnDisable() { gameObject().engine().tweens().KillTarget(gameObject().GetInstanceId()); }

void Indicator::PlayAppear() {
  ++appearPlays;
  engine::Transform& t = transform();
  t.SetLocalScale(engine::Vector3(0.2f));
  gameObject().engine().tweens().Scale(t, engine::Vector3(1), APPEAR_SECONDS).SetEase(engine::Ease::OutBack);
}

void Indicator::Update() {
  if (const engine::Camera* camera = engine::Camera::main()) {
    const engine::Vector3 toCamera = camera->transform().position() - transform().position();
    // Forward points away from the camera. A marker practically at the camera's position has no
    // direction to take and keeps its old one.
    if (engine::SqrMagnitude(toCamera) > 1e-6f) transform().SetForward(-toCamera);
  }
  if (timeStart >= 0 && engine::Time::time() - timeStart >= duration) gameObject().SetActive(false);
}

// The beats live on the engine's delayed calls, owned by this component: they end with it, not
// with its object's deactivation, so the last beat can hide the object.
void Indicator::ShowFor(float /*time*/) {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  for (engine::TweenId& beat : beats_) tweens.Kill(beat);
  // Must be set before the toggle below, because OnEnable reads it to leave the limit off.
  rhythm_ = true;
  // Off and on again forces OnEnable, and with it the first pop, even on a marker already showing.
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  timeStart = -1;
  engine::Handle<Indicator> self(this);
  // Beats fall at 1.167, 2.334 and 3.501 seconds: the first two replay the pop, the third hides
  // the marker.
  for (size_t i = 0; i < beats_.size(); ++i) {
    const bool last = i + 1 == beats_.size();
    beats_[i] = tweens.DelayedCall(GetInstanceId(), RHYTHM_SECONDS * static_cast<float>(i + 1), [self, last] {
                          Indicator* indicator = self.Get();
                          if (!indicator) return;
                          if (!last) return indicator->PlayAppear();
                          indicator->rhythm_ = false;
                          indicator->gameObject().SetActive(false);
                        })
                    .id();
  }
}

}  // namespace hh
