/*
 * Carries out the switch between a character's states and the side effects they share: moving and
 * standing events, the run animation, footsteps and smoke. GetNextBehaviour tests transitions in
 * the order they were added and performs the exit and entry itself, so its caller only has to
 * store the result. The character is held by handle, and the movement helpers check it before use.
 */
#include "characters/fsm/character_behaviour.h"

#include "characters/character.h"
#include "core/simple_pool.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "presentation/sound_manager.h"

namespace hh {

CharacterBehaviour::CharacterBehaviour(Character& character) : character_(&character) {}

CharacterBehaviour::~CharacterBehaviour() = default;

Character& CharacterBehaviour::character() const { return *character_; }

bool CharacterBehaviour::HasCharacter() const { return static_cast<bool>(character_); }

Transition& CharacterBehaviour::AddTransition(std::unique_ptr<Transition> transition) {
  transitions_.push_back(std::move(transition));
  return *transitions_.back();
}

CharacterBehaviour* CharacterBehaviour::GetNextBehaviour() {
  for (const auto& transition : transitions_) {
    if (!transition->IsConditionFullfilled()) continue;
    // The old state is left before the new one is entered. The return below ends the search, so a
    // later transition whose condition also holds is not even tested on this call.
    OnExit();
    transition->End().OnStart();
    return &transition->End();
  }
  return this;
}

BaseCharacterBehaviour::BaseCharacterBehaviour(Character& character)
    : CharacterBehaviour(character), characterController(character.characterController) {}

void BaseCharacterBehaviour::Move() {
  if (Character* c = character_.Get()) previousPosition = c->transform().position();
}

void BaseCharacterBehaviour::SetMovingState(bool moving) {
  Character* c = character_.Get();
  if (!c) return;
  engine::Animator* animator = c->aliveAnimator.Get();
  if (moving) {
    OnMoving.Invoke(*c);
    if (animator) animator->SetBool("Run", c->Speed() > 0);
  } else {
    OnStandingStill.Invoke(*c);
    // Forgetting the last puff lets smoke appear as soon as the character moves again, without
    // waiting out the two seconds.
    lastProducedSmokeTime = std::numeric_limits<float>::lowest();
    if (animator) animator->SetBool("Run", false);
  }
  // Each behaviour keeps its own flag, so the footsteps themselves say whether they sound: a
  // machine that switches from a moving behaviour to a standing one must still stop them.
  isMoving_ = moving;
  const engine::AudioSource* steps = c->footStep.Get();
  // Steps that already match the request return here, so PlayAIFootStep is not called again on
  // each moving tick.
  if (!steps || steps->isPlaying() == moving) return;
  if (SoundManager* sound = SoundManager::Instance()) {
    if (moving) {
      sound->PlayAIFootStep(*c);
    } else {
      sound->StopAIFootStep(*c);
    }
  }
}

void BaseCharacterBehaviour::SpawnSmoke(const engine::Vector3& position) {
  Character* c = character_.Get();
  if (!c || c->Speed() == 0) return;
  const float now = engine::Time::time();
  // After a puff at 10.0 the next needs a clock above 12.0; at exactly 12.0 the call still
  // returns.
  if (now - lastProducedSmokeTime <= 2.0f) return;
  if (const engine::Template* smoke = c->gameObject().engine().templates().Find(c->smokeMovementFX)) {
    SimplePool::Spawn(*smoke, position, engine::IdentityRotation(), true);
  }
  // Recorded even when no template was found, so a missing one is not looked up again until the
  // wait is over.
  lastProducedSmokeTime = now;
}

engine::Vector3 BaseCharacterBehaviour::GetMoveDistance(const engine::Vector3& next) const {
  Character* c = character_.Get();
  return c ? next - c->transform().position() : engine::Vector3(0);
}

}  // namespace hh
