/*
 * Makes a character with a gun stand and shoot in bursts. GunAttackTransition refills a low
 * magazine first, then takes a noted attacker or searches for a target, and hands the aim to the
 * behaviour before it returns true. The behaviour holds the agent still while its base class turns
 * and fires. GunAttackOverTransition ends the burst on an empty magazine, a target beyond the
 * gun's range or the end of the drawn time.
 */
#include "characters/ai/gun_attack.h"

#include "characters/ai/ai_world.h"
#include "characters/character.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/layers.h"

namespace hh {
namespace {

constexpr float REACTION_TIME = 1;

int LineOfFireBlockers() {
  static const int mask = engine::LayerMask::GetMask({"Wall", "Door", "Default"});
  return mask;
}

}  // namespace

void GunAttackBehaviour::OnStart() {
  if (engine::NavMeshAgent* agent = agent_.Get()) {
    // The base class turns the character in Update, so the agent must not steer the rotation as
    // well. OnExit gives both settings back.
    agent->updateRotation = false;
    agent->isStopped = true;
  }
  SetMovingState(false);
}

void GunAttackBehaviour::OnExit() {
  if (engine::NavMeshAgent* agent = agent_.Get()) {
    agent->updateRotation = true;
    agent->isStopped = false;
  }
  SetMovingState(true);
}

GunAttackTransition::GunAttackTransition(CharacterBehaviour& start, GunAttackBehaviour& end)
    : EngageTransition(start, end, 4, REACTION_TIME), shooter_(&end) {}

bool GunAttackTransition::IsConditionFullfilled() {
  if (Reacting()) return false;
  ai::GunReading gun;
  // The division is in floating point: with a capacity of 5, 2 bullets reload and 3 do not. A
  // noted attacker stays noted through this early return.
  if (ai::ReadEquippedGun(Searcher(), gun) && gun.bullets < gun.capacity / 2.0f) {
    ai::ReloadEquippedGun(Searcher());
    return false;
  }
  if (!IsSearchFrame()) return false;
  Character* found = TakeNotedAttacker();
  if (!found) found = FindTarget();
  if (!found) return false;
  AnnounceIfPlayer(*found);
  shooter_->target = &found->transform();
  timeReact = REACTION_TIME;
  return true;
}

// A gunner hears what is in front of it, or near, and shoots only with a clear line of fire.
Character* GunAttackTransition::FindTarget() const {
  Character& searcher = Searcher();
  const float r = searcher.HearingRadius();
  return ai::FindLevelCharacter([&searcher, r](Character& target) {
    if (!IsLiveTarget(searcher, target) || ai::AreAllies(searcher, target)) return false;
    if (!IsWithinHearing(searcher, target, ai::DetectReducer(target))) return false;
    const float distance = engine::Distance(target.transform().position(), searcher.transform().position());
    // A cosine of 0.25 is about 75 degrees to either side. With a radius of 12, a target outside
    // that cone is noticed only within 6 units.
    if (FacingTowards(searcher, target) < 0.25f && distance > 0.5f * r) return false;
    return !IsShotBlocked(searcher, target, LineOfFireBlockers());
  });
}

void GunAttackTransition::OnCombat(Character& attacker, Character& victim) {
  // With a radius of 10, a fight around an ally counts when its attacker is nearer than 6 units.
  if (!Notices(attacker, victim, 0.6f * Searcher().HearingRadius())) return;
  isTriggerByEvent = true;
  triggerTarget = &attacker;
}

GunAttackOverTransition::GunAttackOverTransition(GunAttackBehaviour& start, CharacterBehaviour& end)
    : Transition(start, end), time(engine::Random::Range(1.0f, 1.5f)), shooter_(&start) {}

bool GunAttackOverTransition::IsConditionFullfilled() {
  Character& holder = shooter_->character();
  ai::GunReading gun;
  const bool armed = ai::ReadEquippedGun(holder, gun);
  if (armed && gun.bullets <= 0) return true;
  engine::Transform* aim = shooter_->target.Get();
  // A target that no longer exists leaves aim null, and the burst then simply runs out its time.
  if (armed && aim && engine::Distance(aim->position(), holder.transform().position()) > gun.range) return true;
  return BurstOver(time, 1.0f, 1.5f);
}

}  // namespace hh
