/*
 * Registers the component under the name that assets use for it, and reads the weight of the
 * override layer once in Awake, as the starting point for later blending.
 */
#include "characters/attack_animation_controller.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("AttackAnimationController",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<AttackAnimationController>();
                                           });
}  // namespace

void AttackAnimationController::Awake() {
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  overrideValue = 1;
  // Without an animator this stays at its initial 0, while overrideValue is 1 in either case.
  if (engine::Animator* a = animator.Get()) currentOverrideValue = a->GetLayerWeight(OVERRIDE_LAYER);
}

}  // namespace hh
