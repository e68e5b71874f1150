/*
 * Keeps a component's enabled flag, its OnEnable and OnDisable hooks and its routines in step,
 * with the routines filed in the engine's scheduler under the component's instance id.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

int Component::NextTypeIndex() {
  static int count = 0;
  return count++;
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or under an inactive object only the flag changes, and no hook runs here.
  if (!awoken_ || !gameObject_->activeInHierarchy() || destroyRequested_) return;
  if (enabled && !onEnableCalled_) {
    // Set before the hook, so an OnEnable that disables its own component still gets its
    // OnDisable.
    onEnableCalled_ = true;
    OnEnable();
    if (!started_) gameObject_->engine().QueueStart(*this);
  } else if (!enabled && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
    StopAllCoroutines();
  }
}

RoutineId Component::StartCoroutine(Routine routine) {
  if (!isActiveAndEnabled()) return {};  // as in any engine: an inactive component runs no routine
  return gameObject_->engine().routines().Start(GetInstanceId(), std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { gameObject_->engine().routines().Stop(id); }

void Component::StopAllCoroutines() { gameObject_->engine().routines().StopAll(GetInstanceId()); }

}  // namespace engine
