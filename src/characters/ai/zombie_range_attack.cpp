/*
 * Lets a ranged monster stand, turn and cast at what it hears and sees. The transition answers a
 * noted attacker at once, and otherwise waits out its reaction time and its search frame before
 * FindTarget runs. Either way it sets the behaviour's target before returning true. The over
 * transition ends the attack when the target is dead, gone or out of hearing, or when the burst
 * time has run out.
 */
#include "characters/ai/zombie_range_attack.h"

#include "characters/ai/ai_world.h"
#include "characters/character.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/layers.h"

namespace hh {
namespace {

constexpr float REACTION_TIME = 1.75f;
constexpr float REACTION_TIME_AFTER_ENGAGING = 2;

int SightBlockers() {
  // The Default layer is not in this mask, so objects on it do not hide a target from the monster,
  // while they do block a gunner's shot.
  static const int mask = engine::LayerMask::GetMask({"Wall", "Door"});
  return mask;
}

}  // namespace

void ZombieRangeAttackBehaviour::OnStart() {
  // Only the rotation is taken from the agent, since the base class does the turning; isStopped is
  // left alone.
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->updateRotation = false;
}

void ZombieRangeAttackBehaviour::OnExit() {
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->updateRotation = true;
}

ZombieRangeAttackTransition::ZombieRangeAttackTransition(CharacterBehaviour& start, ZombieRangeAttackBehaviour& end)
    : EngageTransition(start, end, 3, REACTION_TIME), caster_(&end) {}

bool ZombieRangeAttackTransition::IsConditionFullfilled() {
  // A note skips both the reaction time and the search frame, and leaves timeReact as it was.
  if (Character* attacker = TakeNotedAttacker()) {
    caster_->target = &attacker->transform();
    return true;
  }
  if (Reacting()) return false;
  if (!IsSearchFrame()) return false;
  Character* found = FindTarget();
  if (!found) return false;
  timeReact = REACTION_TIME_AFTER_ENGAGING;
  caster_->target = &found->transform();
  AnnounceIfPlayer(*found);
  return true;
}

// Ranged monsters are not fooled by the detection reducer.
Character* ZombieRangeAttackTransition::FindTarget() const {
  Character& searcher = Searcher();
  const float r = searcher.HearingRadius();
  return ai::FindLevelCharacter([&searcher, r](Character& target) {
    if (!IsLiveTarget(searcher, target) || ai::AreAllies(searcher, target)) return false;
    if (!IsWithinHearing(searcher, target, 0)) return false;
    const float distance = engine::Distance(target.transform().position(), searcher.transform().position());
    // With a radius of 10, a target more than about 75 degrees off the forward direction is
    // noticed only within 4 units.
    if (FacingTowards(searcher, target) < 0.25f && distance > 0.4f * r) return false;
    return !IsShotBlocked(searcher, target, SightBlockers());
  });
}

void ZombieRangeAttackTransition::OnCombat(Character& attacker, Character& victim) {
  if (!Notices(attacker, victim, Searcher().HearingRadius())) return;
  isTriggerByEvent = true;
  triggerTarget = &attacker;
}

ZombieRangeAttackOverTransition::ZombieRangeAttackOverTransition(ZombieRangeAttackBehaviour& start,
                                                                 CharacterBehaviour& end)
    : Transition(start, end), time(engine::Random::Range(1.2f, 1.5f)), caster_(&start) {}

bool ZombieRangeAttackOverTransition::IsConditionFullfilled() {
  engine::Transform* aim = caster_->target.Get();
  // The target is held as a Transform, so the Character must sit on that same object; otherwise
  // the attack ends here.
  Character* victim = aim ? aim->gameObject().GetComponent<Character>() : nullptr;
  if (!victim || !victim->IsAlive) return true;
  const Character& caster = caster_->character();
  if (engine::Distance(aim->position(), caster.transform().position()) > caster.HearingRadius()) return true;
  return BurstOver(time, 1.2f, 1.5f);
}

}  // namespace hh
