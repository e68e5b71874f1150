/*
 * Makes a character run after a target, and decides when such a chase begins and ends.
 * ChaseTransition picks a target, either an attacker noted from combat or someone heard nearby,
 * and stores it in the ChaseBehaviour before reporting that its condition is met. The behaviour
 * then steers the navigation agent to that target on each update. ChaseOverTransition reads the
 * same Target and ends the chase when the target is lost, blocked off or out of range for long
 * enough.
 */
#include "characters/ai/chase.h"

#include <cmath>

#include "characters/ai/ai_world.h"
#include "characters/character.h"
#include "collectibles/collector.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "weapons/character_weapon_manager.h"

namespace hh {
namespace {

constexpr float REACTION_TIME = 1.75f;
constexpr float TURN_CLOSE_RADIUS = 5;

// A random limit keeps chasers that lost their targets together from all giving up at the same
// moment.
float DrawCheckOver() { return engine::Random::Range(0.75f, 1.5f); }

void CollectPass(Character& c) {
  if (c.collector) c.collector->Collect();
}

}  // namespace

ChaseBehaviour::ChaseBehaviour(Character& character) : BaseCharacterBehaviour(character), agent_(&character.Agent()) {
  weaponManager = character.WeaponManager();
}

// The speed is copied to the agent here and not in Update, so a later change of the character's
// speed does not reach the agent through this class while the chase runs.
void ChaseBehaviour::OnStart() {
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->speed = character().Speed();
}

// Only the movement depends on CanMove; a character held in place still updates its weapons and
// collects.
void ChaseBehaviour::Update() {
  if (character().CanMove()) Move();
  if (CharacterWeaponManager* weapons = weaponManager.Get()) weapons->OnUpdate();
  CollectPass(character());
}

// The destination is set again on each call because the target moves. With no active target the
// method returns before that, leaving the animation flag and destination untouched.
void ChaseBehaviour::Move() {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  if (agent->isStopped) agent->isStopped = false;
  BaseCharacterBehaviour::Move();
  Character* target = Target.Get();
  if (!target || !target->gameObject().activeInHierarchy()) return;
  if (engine::Animator* animator = character().aliveAnimator.Get()) animator->SetBool("Run", true);
  // A chaser would stop short of its target by half the size of what its field-of-view object
  // shows; that object holds no mesh, so it heads for the target itself.
  agent->SetDestination(target->transform().position());
  TurnTowards(*target);
}

void ChaseBehaviour::TurnTowards(const Character& target) {
  engine::NavMeshAgent* agent = agent_.Get();
  engine::Transform& body = character().transform();
  engine::Vector3 toTarget = target.transform().position() - body.position();
  // Dropping the height keeps the body upright when the target stands higher or lower.
  toTarget.y = 0;
  const float squared = engine::SqrMagnitude(toTarget);
  // Compares squares, so the radius of 5 is tested as 25 without a square root. A distance of
  // exactly 0 counts as not close, since it gives no direction to look in.
  const bool close = squared < TURN_CLOSE_RADIUS * TURN_CLOSE_RADIUS && squared != 0;
  // Within the radius the agent must stop rotating the body, or it would work against the turn
  // below; farther out it gets the rotation back.
  agent->updateRotation = !close;
  if (!close) return;
  // The exponential makes the turn independent of the frame rate: one frame of 0.02 s covers about
  // 7.7% of the remaining angle, and two of 0.01 s cover 3.9% each, which leaves the same
  // remainder.
  const float t = 1 - std::exp(-4 * engine::Time::deltaTime());
  body.SetRotation(engine::Slerp(body.rotation(), engine::LookRotation(toTarget), t));
}

ChaseTransition::ChaseTransition(CharacterBehaviour& start, ChaseBehaviour& end)
    : EngageTransition(start, end, 3, REACTION_TIME), chaser_(&end) {}

// A noted attacker goes before anyone heard. The target is stored before returning true, so the
// chase has one when it starts, and the reaction time is set back for the next engagement.
bool ChaseTransition::IsConditionFullfilled() {
  if (Reacting()) return false;
  if (!IsSearchFrame()) return false;
  Character* target = TakeNotedAttacker();
  if (!target) target = FindHeardTarget();
  if (!target) return false;
  AnnounceIfPlayer(*target);
  chaser_->Target = target;
  timeReact = REACTION_TIME;
  return true;
}

// Chasers hear what is beside or behind them; what stands in front is for their eyes (the
// field of view) to find.
Character* ChaseTransition::FindHeardTarget() const {
  Character& searcher = Searcher();
  // The search stops at the first match, so the order of the level's list decides and not the
  // distance.
  return ai::FindLevelCharacter([&searcher](Character& target) {
    if (!ai::AreOnOtherSides(searcher, target) || !IsLiveTarget(searcher, target)) return false;
    if (!IsWithinHearing(searcher, target, ai::DetectReducer(target))) return false;
    return FacingTowards(searcher, target) <= 0.2f && !IsWalkBlocked(searcher, target);
  });
}

// Only notes the attacker; the chase itself starts from IsConditionFullfilled. A later noticed
// attack replaces the earlier one.
void ChaseTransition::OnCombat(Character& attacker, Character& victim) {
  if (!Notices(attacker, victim, Searcher().HearingRadius())) return;
  isTriggerByEvent = true;
  triggerTarget = &attacker;
}

// The random updateFrame spreads the checks of many chasers over different frames, so they do not
// all run in the same one.
ChaseOverTransition::ChaseOverTransition(ChaseBehaviour& start, CharacterBehaviour& end)
    : Transition(start, end),
      updateFrame(engine::Random::Range(0, 3)),
      obstructCheckOver(DrawCheckOver()),
      outOfRangeCheckOver(DrawCheckOver()),
      chaser(&start) {}

bool ChaseOverTransition::IsConditionFullfilled() {
  Character* target = chaser->Target.Get();
  // Placed before the frame test, so a target that is gone, dead or unable to die ends the chase
  // at once and not up to two frames later.
  if (!target || !target->IsAlive || !target->CanDie) return true;
  if (engine::Time::frameCount() % 3 != updateFrame) return false;
  // A blocked path whose wait has not run out does not end the method; the range test below still
  // runs and can end the chase on its own.
  if (IsWalkBlocked(chaser->character(), *target) && ObstructedLongEnough()) return true;
  // With a hearing radius of 12 and a reducer of 3 the chase holds up to a distance of 9; beyond
  // that the out-of-range wait starts to count.
  const float keepRange = chaser->character().HearingRadius() - ai::DetectReducer(*target);
  if (engine::Distance(target->transform().position(), chaser->character().transform().position()) <= keepRange) {
    return false;
  }
  return OutOfRangeLongEnough();
}

// Reaching the limit also resets the timer and draws a new limit, so the next wait starts from
// zero with a length of its own.
bool ChaseOverTransition::ObstructedLongEnough() {
  timeObstruct += engine::Time::deltaTime();
  if (timeObstruct < obstructCheckOver) return false;
  obstructCheckOver = DrawCheckOver();
  timeObstruct = 0;
  return true;
}

bool ChaseOverTransition::OutOfRangeLongEnough() {
  timeOutOfRange += engine::Time::deltaTime();
  if (timeOutOfRange < outOfRangeCheckOver) return false;
  timeOutOfRange = 0;
  outOfRangeCheckOver = DrawCheckOver();
  return true;
}

}  // namespace hh
