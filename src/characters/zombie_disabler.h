#pragma once
// The kill zone of a level: the player dies the moment it steps into the trigger volume, with
// no killer. The zone may carry a blocker collider that stands on the neutral default layer
// during the count-down and the revive state (so nothing is held back while the player gets
// ready) and on its own layer for the rest of the match.

#include <cstdint>
#include <memory>

#include "core/fsm.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace hh {

class ZombieDisabler : public engine::Component {
 public:
  // A game-state action that moves the blocker to the default layer while its state runs.
  class ObstacleHandler : public FSMAction {
   public:
    ObstacleHandler(FSMState& owner, engine::Handle<engine::Collider> blocker, uint32_t blockerMask)
        : FSMAction(owner), blocker(blocker), blockerMask(blockerMask) {}

    void OnEnter() override;
    void OnExit() override;

    engine::Handle<engine::Collider> blocker;
    uint32_t blockerMask;
  };

  engine::Handle<engine::Collider> blocker;  // optional
  uint32_t blockerMask = 0;                  // names exactly one layer
  std::shared_ptr<ObstacleHandler> preStartAction;
  std::shared_ptr<ObstacleHandler> reviveAction;

  // The layer the mask names (the whole part of its base-2 logarithm); 0 for an empty mask.
  static int LayerOfMask(uint32_t mask);

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  std::shared_ptr<ObstacleHandler> AddHandlerTo(FSMState* state);
  static void RemoveHandler(const std::shared_ptr<ObstacleHandler>& handler);
};

}  // namespace hh
