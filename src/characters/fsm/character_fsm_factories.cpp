// Which behaviours each kind of character runs. Every computer character wanders in a nested
// patrol machine (patrol, then walk up to the player, then patrol again); its engage state
// (chase, shoot, cast) is the second state of the outer machine.

#include "characters/ai/chase.h"
#include "characters/ai/gun_attack.h"
#include "characters/ai/move_to_player_behaviour.h"
#include "characters/ai/patrol_behaviour.h"
#include "characters/ai/time_over_transition.h"
#include "characters/ai/zombie_range_attack.h"
#include "characters/character.h"
#include "characters/fsm/character_fsm.h"
#include "characters/fsm/manual_behaviour.h"
#include "characters/fsm/nested_fsm_behaviour.h"
#include "core/enum_uti.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {
using Behaviours = std::vector<std::unique_ptr<BaseCharacterBehaviour>>;

// Without a game manager the level counts as 1, which selects the longer walk of three seconds
// below.
int DisplayLevel() {
  GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}

// Builds the inner machine: patrol leads to the walk when its time is up, and the walk leads back
// on CloseTrigger or when its own time is up. The transitions keep plain pointers to both
// behaviours. These stay valid because the new machine owns both, and moving a unique_ptr does not
// move the object it points to.
std::unique_ptr<CharacterFSM> GetBehavioursOrientedPatrolSubmachine(Character& character) {
  auto patrol = std::make_unique<PatrolBehaviour>(character);
  auto walkUp = std::make_unique<MoveToPlayerBehaviour>(character);
  patrol->IsRandomRestTime = false;
  // A character on the human side gets half the RestTime of the others.
  patrol->RestTime = EnumUti::IsHuman(character.role) ? 0.4f : 0.8f;

  // Drawn once per machine, not once per patrol: the transition is handed a single number when it
  // is built.
  const float patrolSeconds = static_cast<float>(engine::Random::Range(15, 30));
  patrol->AddTransition(std::make_unique<TimeOverTransition>(*patrol, *walkUp, patrolSeconds));
  MoveToPlayerBehaviour* walker = walkUp.get();
  // The lambda needs the plain pointer because `walkUp` is moved from below. The walk owns this
  // transition, so the pointer cannot outlive its target. Being added first, closeness is tested
  // before the time limit.
  walkUp->AddTransition(
      std::make_unique<ConditionalTransition>(*walkUp, *patrol, [walker] { return walker->CloseTrigger; }));
  // Level 5 still gives 3 seconds and level 6 gives 2. The level is read while building, so a
  // machine that already exists keeps its limit.
  walkUp->AddTransition(std::make_unique<TimeOverTransition>(*walkUp, *patrol, DisplayLevel() > 5 ? 2.0f : 3.0f));

  Behaviours inner;
  // Patrol must go in first, because the machine starts in its first behaviour.
  inner.push_back(std::move(patrol));
  inner.push_back(std::move(walkUp));
  return std::make_unique<CharacterFSM>(character, std::move(inner));
}

// The outer machine of a computer character: wander (the nested patrol machine) until the
// engage transition finds a target, fight until the engage-over transition gives up.
template <class Engage, class Enter, class Leave>
Behaviours WanderAndEngage(Character& character) {
  character.Agent().updateRotation = true;
  auto wander = std::make_unique<NestedFSMBehaviour>(character, GetBehavioursOrientedPatrolSubmachine(character));
  auto engage = std::make_unique<Engage>(character);
  // Enter and Leave must be constructible from their start and end behaviours, in that order, and
  // Engage from the character alone.
  wander->AddTransition(std::make_unique<Enter>(*wander, *engage));
  engage->AddTransition(std::make_unique<Leave>(*engage, *wander));
  Behaviours behaviours;
  // Wander is the initial state and begins without OnStart, so its OnStart first runs when Leave
  // brings the character back.
  behaviours.push_back(std::move(wander));
  behaviours.push_back(std::move(engage));
  return behaviours;
}

// Uses the same three chase types as the human melee character below.
Behaviours GetBehavioursForEvil(Character& character) {
  return WanderAndEngage<ChaseBehaviour, ChaseTransition, ChaseOverTransition>(character);
}
Behaviours GetBehavioursForHumanMelee(Character& character) {
  return WanderAndEngage<ChaseBehaviour, ChaseTransition, ChaseOverTransition>(character);
}
// Only the engage state and its two edges differ from the melee machine; the wandering half is the
// same.
Behaviours GetBehavioursForGunner(Character& character) {
  return WanderAndEngage<GunAttackBehaviour, GunAttackTransition, GunAttackOverTransition>(character);
}
Behaviours GetBehavioursForRangeEvil(Character& character) {
  return WanderAndEngage<ZombieRangeAttackBehaviour, ZombieRangeAttackTransition, ZombieRangeAttackOverTransition>(
      character);
}

Behaviours GetBehaviorsForPlayer(Character& character) {
  LevelManager* level = LevelManager::Instance();
  // A Kira in a level whose player role is another one gets the evil machine here. Without a level
  // this is false, and the character gets the manual behaviour, which has no transitions to leave
  // by.
  const bool drivenAsMonster = character.role == Role::Kira && level && level->playerRole != Role::Kira;
  if (drivenAsMonster) return GetBehavioursForEvil(character);
  Behaviours behaviours;
  behaviours.push_back(std::make_unique<ManualBehaviour>(character));
  return behaviours;
}
}  // namespace

// The behaviours are constructed before the machine that will own them, so their constructors
// cannot use it.
std::unique_ptr<CharacterFSM> CharacterFSM::GetFSMForPlayer(Character& character) {
  return std::make_unique<CharacterFSM>(character, GetBehaviorsForPlayer(character));
}

std::unique_ptr<CharacterFSM> CharacterFSM::GetFSMForGunner(Character& character) {
  return std::make_unique<CharacterFSM>(character, GetBehavioursForGunner(character));
}

std::unique_ptr<CharacterFSM> CharacterFSM::GetFSMForMeelee(Character& character) {
  return std::make_unique<CharacterFSM>(character, GetBehavioursForHumanMelee(character));
}

// Gives the same behaviours that GetFSMForPlayer gives a Kira when the level's player role is
// another one.
std::unique_ptr<CharacterFSM> CharacterFSM::GetFSMForEvil(Character& character) {
  return std::make_unique<CharacterFSM>(character, GetBehavioursForEvil(character));
}

std::unique_ptr<CharacterFSM> CharacterFSM::GetFSMForRangeEvil(Character& character) {
  return std::make_unique<CharacterFSM>(character, GetBehavioursForRangeEvil(character));
}

}  // namespace hh
