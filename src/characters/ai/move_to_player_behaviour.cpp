/*
 * Walks a character towards the player and reports when it is close. OnStart settles the offset
 * for the whole walk, Move aims the agent at the player's present position plus that offset, and
 * Update compares the distance and raises CloseTrigger. Once raised, the trigger stays up until
 * the next OnStart.
 */
#include "characters/ai/move_to_player_behaviour.h"

#include "characters/character.h"
#include "collectibles/collector.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/level_manager.h"

namespace hh {

MoveToPlayerBehaviour::MoveToPlayerBehaviour(Character& character)
    : BaseCharacterBehaviour(character), agent_(&character.Agent()) {}

void MoveToPlayerBehaviour::OnStart() {
  LevelManager* level = LevelManager::Instance();
  player = level ? level->player : engine::Handle<Character>();
  CloseTrigger = false;
  const float angle = static_cast<float>(engine::Random::Range(-180, 180));
  const float length = static_cast<float>(engine::Random::Range(12, 20));
  // Drawn either way, so the game's random stream does not depend on the clock.
  cacheDisplace = engine::AngleAxis(angle, engine::kUp) * engine::kRight * length;
  // The clock is read only here, so a walk that began before it ran out keeps its offset and its
  // wider closing distance to the end.
  isClosingIn = level && level->GameTime() <= 0;
  if (isClosingIn) cacheDisplace = engine::Vector3(0);
}

void MoveToPlayerBehaviour::Update() {
  if (character().CanMove()) Move();
  if (character().collector) character().collector->Collect();
  if (Character* target = player.Get()) {
    const float close = isClosingIn ? character().HearingRadius() : CLOSE_DISTANCE;
    // Squares are compared, so a distance of 20 means a limit of 400.
    if (engine::SqrMagnitude(target->transform().position() - character().transform().position()) < close * close) {
      CloseTrigger = true;
    }
  }
}

void MoveToPlayerBehaviour::Move() {
  BaseCharacterBehaviour::Move();
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  if (agent->isStopped) agent->isStopped = false;
  agent->speed = character().Speed();
  Character* target = player.Get();
  if (!target || !target->gameObject().activeInHierarchy()) return;
  if (engine::Animator* animator = character().aliveAnimator.Get()) animator->SetBool("Run", true);
  // The destination is renewed with each Move, which keeps the walk on a player who moves.
  agent->SetDestination(target->transform().position() + cacheDisplace);
}

void MoveToPlayerBehaviour::OnExit() {
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->isStopped = true;
}

}  // namespace hh
