/*
 * Watches an animator, spots the start of one clip and, after a delay, gives the animator a random
 * integer. Update compares the current clip and its normalized time with what it stored last time
 * and calls OnStateEnter or OnStateExit. Entering starts the PickAfter routine; shouldStop is the
 * flag through which leaving the clip or disabling the component reaches a routine that is already
 * waiting.
 */
#include "presentation/auto_random_value.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("AutoRandomValue", [](engine::GameObject& object, const engine::Json& fields,
                                                                 engine::LoadContext& context) {
  AutoRandomValue& a = object.AddComponent<AutoRandomValue>();
  a.stateName = context.String(object, fields, "stateName", a.stateName);
  a.valueParameter = context.String(object, fields, "valueParameter", a.valueParameter);
  a.minValue = context.Int(object, fields, "minValue", a.minValue);
  a.maxValue = context.Int(object, fields, "maxValue", a.maxValue);
  a.stopValue = context.Int(object, fields, "stopValue", a.stopValue);
  a.transitionParameter = context.String(object, fields, "transitionParameter", a.transitionParameter);
  a.percentCompleteBeforeCallTrigger =
      context.Float(object, fields, "percentCompleteBeforeCallTrigger", a.percentCompleteBeforeCallTrigger);
  if (a.stateName.empty()) context.Error(object, "stateName", "names no clip");
  if (a.maxValue < a.minValue) context.Error(object, "maxValue", "must not be below minValue");
});
}  // namespace

void AutoRandomValue::Awake() { animator_ = gameObject().GetComponentInChildren<engine::Animator>(true); }

// The animator tells no one when a clip starts, so the start is seen: the clip becomes the one
// playing, or plays again from its beginning.
void AutoRandomValue::Update() {
  const engine::Animator* animator = animator_.Get();
  if (!animator) return;
  const bool now = animator->currentClip() == stateName;
  // Time running backwards within the clip means a new play: 0.95 at the last update and 0.02 now
  // counts as a restart.
  const bool restarted = now && inState_ && animator->normalizedTime() < lastTime_;
  if (now && (!inState_ || restarted)) OnStateEnter();
  if (!now && inState_) OnStateExit();
  inState_ = now;
  lastTime_ = animator->normalizedTime();
}

void AutoRandomValue::OnDisable() {
  shouldStop = true;
  // Forgetting the clip makes the first Update after re-enabling treat a clip still playing as
  // newly entered.
  inState_ = false;
}

void AutoRandomValue::OnStateEnter() {
  shouldStop = false;
  const engine::Animator* animator = animator_.Get();
  const float length = animator ? animator->controller().ClipLength(stateName, 1) : 1;
  // With the default 0.9, a 2 s clip gets its pick after 1.8 s.
  StartCoroutine(PickAfter(percentCompleteBeforeCallTrigger * length));
}

engine::Routine AutoRandomValue::PickAfter(float seconds) {
  co_await engine::WaitRealtime{seconds};
  engine::Animator* animator = animator_.Get();
  // Checked after the wait, as the animator may be gone by then. An integer holding stopValue
  // blocks further picks until something else changes it.
  if (!animator || shouldStop || animator->GetInteger(valueParameter) == stopValue) co_return;
  animator->SetInteger(valueParameter, engine::Random::Range(minValue, maxValue + 1));
  if (!transitionParameter.empty()) animator->SetTrigger(transitionParameter);
}

}  // namespace hh
