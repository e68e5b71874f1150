/*
 * Supplies the timing, the combat notes and the distance and ray tests from which the transitions
 * into a fight are built. A combat event reaches the derived class through OnCombat; the gun and
 * ranged ones ask Notices there and store the attacker in triggerTarget. A later poll picks that
 * note up through TakeNotedAttacker, and without one it searches with the free functions, on its
 * own frame of the period. The constructor joins the event hub, and the token it keeps lets the
 * destructor leave again.
 */
#include "characters/ai/engage_transition.h"

#include "characters/ai/ai_world.h"
#include "characters/character.h"
#include "collectibles/collector.h"
#include "core/event_broker.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "weapons/character_weapon_manager.h"

namespace hh {

StandingAttackBehaviour::StandingAttackBehaviour(Character& character)
    : BaseCharacterBehaviour(character), agent_(&character.Agent()) {
  // Character fills its weapon manager in Awake, so a behaviour built before that would keep an
  // empty handle and never strike.
  weaponManager = character.WeaponManager();
}

void StandingAttackBehaviour::Update() {
  if (engine::Transform* aim = target.Get()) ai::TurnTowards(character(), aim->position());
  if (CharacterWeaponManager* weapons = weaponManager.Get()) weapons->OnUpdate();
  if (character().collector) character().collector->Collect();
}

EngageTransition::EngageTransition(CharacterBehaviour& start, CharacterBehaviour& end, int framePeriod,
                                   float reactionTime)
    : Transition(start, end),
      updateFrame(engine::Random::Range(0, framePeriod)),
      timeReact(reactionTime),
      framePeriod_(framePeriod) {
  if (EventBroker* broker = EventBroker::Instance()) {
    combatToken_ = broker->OnCombat.AddListener([this](Character& attacker, Character& victim) { OnCombat(attacker, victim); });
    subscribed_ = true;
  }
}

// A machine is rebuilt whenever a character changes weapon, so a transition can end while the
// hub lives on; it leaves the hub then instead of being called after it is gone.
EngageTransition::~EngageTransition() {
  if (!subscribed_) return;
  if (EventBroker* broker = EventBroker::Instance()) broker->OnCombat.RemoveListener(combatToken_);
}

bool EngageTransition::Reacting() {
  if (timeReact <= 0) return false;
  // The call that crosses zero still answers true. With 0.01 left and a frame of 0.02 this returns
  // true, and the next call is the first to return false.
  timeReact -= engine::Time::deltaTime();
  return true;
}

// With a period of 4 and a phase of 2, searches fall on frames 2, 6, 10 and so on.
bool EngageTransition::IsSearchFrame() const { return engine::Time::frameCount() % framePeriod_ == updateFrame; }

Character* EngageTransition::TakeNotedAttacker() {
  if (!isTriggerByEvent) return nullptr;
  // The note is used up before the handle is resolved, so an attacker that is gone by now does not
  // leave a stale flag behind.
  isTriggerByEvent = false;
  Character* attacker = triggerTarget.Get();
  triggerTarget.Reset();
  return attacker;
}

bool EngageTransition::Notices(Character& attacker, Character& victim, float reach) const {
  Character& searcher = Searcher();
  const bool isVictim = &victim == &searcher;
  const bool victimOnOurSide = isVictim || ai::AreAllies(victim, searcher);
  if (!victimOnOurSide || ai::AreAllies(attacker, searcher)) return false;
  return isVictim || engine::Distance(attacker.transform().position(), searcher.transform().position()) < reach;
}

void EngageTransition::AnnounceIfPlayer(const Character& target) {
  if (&target != ai::LevelPlayer()) return;
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitPlayerBeingTargetEvent();
}

bool IsLiveTarget(const Character& hunter, const Character& target) {
  return &target != &hunter && target.IsAlive && target.CanDie;
}

bool IsWithinHearing(const Character& hunter, const Character& target, float reducer) {
  const float r = hunter.HearingRadius();
  const float squared = engine::SqrMagnitude(target.transform().position() - hunter.transform().position());
  // With a radius of 10 and a reducer of 6 the limit is 100 - 36 = 64, so hearing ends at 8 units.
  // A reducer above the radius makes the limit negative, and nothing is heard.
  return squared <= r * r - reducer * reducer;
}

float FacingTowards(const Character& hunter, const Character& target) {
  const engine::Vector3 direction = engine::Normalized(target.transform().position() - hunter.transform().position());
  return glm::dot(hunter.transform().forward(), direction);
}

bool IsShotBlocked(const Character& shooter, const Character& target, int mask) {
  const engine::Vector3 eye = shooter.transform().position() + engine::kUp;
  const engine::Vector3 toTarget = target.transform().position() - eye;
  const float distance = engine::Distance(target.transform().position(), shooter.transform().position());
  return engine::Physics::Raycast(eye, toTarget, distance, mask, engine::QueryTriggerInteraction::Ignore);
}

bool BurstOver(float& time, float low, float high) {
  time -= engine::Time::deltaTime();
  if (time > 0) return false;
  // The new time starts from the draw alone; how far the old one fell below zero is dropped.
  time = engine::Random::Range(low, high);
  return true;
}

bool IsWalkBlocked(const Character& from, const Character& to) {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::Raycast(from.transform().position(), to.transform().position(), hit, engine::NavMesh::AllAreas)) {
    return false;
  }
  // The mesh stops short of walls by an agent's radius, so a ray towards someone standing in that
  // margin (in a corner, say) always ends at the mesh's edge: that is no obstacle between them.
  engine::Vector3 gap = to.transform().position() - hit.position;
  // Only the horizontal gap counts. A ray that ends 0.8 short of the target is still open, one
  // that ends 1.2 short is blocked.
  gap.y = 0;
  return engine::SqrMagnitude(gap) > WALK_MARGIN * WALK_MARGIN;
}

}  // namespace hh
