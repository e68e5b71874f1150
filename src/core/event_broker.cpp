#include "core/event_broker.h"

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace hh {

void EventBroker::Awake() {
  // The first hub stays; a second one (a scene loaded twice) removes itself.
  if (instance_ && instance_.Get() != this) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void EventBroker::RemoveAllListeners() {
  OnCombat.RemoveAllListeners();
  OnOpenBigRadar.RemoveAllListeners();
  OnCloseBigRadar.RemoveAllListeners();
  OnLevelStart.RemoveAllListeners();
  OnUpgradeMagazine.RemoveAllListeners();
}

namespace {
engine::ComponentReaderRegistration reader("EventBroker", [](engine::GameObject& object, const engine::Json&,
                                                              engine::LoadContext&) {
  object.AddComponent<EventBroker>();
});
}  // namespace

}  // namespace hh
