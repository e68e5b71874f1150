/*
 * Records where a character stood before a hand-driven step and turns moving or standing into the
 * run animation; a derived Move calls the base one before it shifts the capsule.
 */
#include "controls/move_behaviour.h"

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/core/transform.h"

namespace hh {

MoveBehaviour::MoveBehaviour(Character& character)
    : CharacterBehaviour(character), characterController(character.characterController) {}

void MoveBehaviour::Move() {
  if (Character* c = character_.Get()) previousPosition = c->transform().position();
}

void MoveBehaviour::SetMovingState(bool isMoving) {
  isMoving_ = isMoving;
  Character* c = character_.Get();
  if (!c) return;
  if (!isMoving) lastProducedSmokeTime = std::numeric_limits<float>::lowest();
  // Zero speed keeps the animation off even while isMoving_ is true, so both must hold.
  if (engine::Animator* animator = c->aliveAnimator.Get()) animator->SetBool("Run", isMoving && c->Speed() > 0);
}

engine::Vector3 MoveBehaviour::GetMoveDistance(const engine::Vector3& next) const {
  Character* c = character_.Get();
  return c ? next - c->transform().position() : engine::Vector3(0);
}

}  // namespace hh
