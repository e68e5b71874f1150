#pragma once
// The shared parts of the three transitions that take a wandering computer character into a
// fight: a reaction time, a frame phase that spreads the searches of many characters over
// frames, and the note of an attacker that a combat event brought to the searcher's attention.

#include "characters/fsm/character_behaviour.h"
#include "engine/core/event.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace hh {

// A fighter that stands its ground: it turns towards its target by its role's turning speed
// (height included) and lets its weapon decide when to strike.
class StandingAttackBehaviour : public BaseCharacterBehaviour {
 public:
  explicit StandingAttackBehaviour(Character& character);
  void Update() override;

  engine::Handle<engine::Transform> target;

 protected:
  engine::Handle<engine::NavMeshAgent> agent_;
};

class EngageTransition : public Transition {
 public:
  // Searches run on the frames whose counter modulo `framePeriod` equals a phase drawn here.
  EngageTransition(CharacterBehaviour& start, CharacterBehaviour& end, int framePeriod, float reactionTime);
  ~EngageTransition() override;

  int updateFrame = 0;
  float timeReact = 0;
  bool isTriggerByEvent = false;
  engine::Handle<Character> triggerTarget;

 protected:
  Character& Searcher() const { return Start().character(); }
  // Counts the reaction time down; true while it still runs.
  bool Reacting();
  bool IsSearchFrame() const;
  // Takes the noted attacker (null when none was noted, or it is gone) and clears the note.
  Character* TakeNotedAttacker();
  // Whether this searcher takes notice of `attacker` hitting `victim`; the attacker is no
  // farther than `reach` unless the searcher itself was hit.
  bool Notices(Character& attacker, Character& victim, float reach) const;
  // The hub tells the screens when the player becomes someone's target.
  static void AnnounceIfPlayer(const Character& target);

 private:
  virtual void OnCombat(Character& attacker, Character& victim) = 0;

  int framePeriod_;
  engine::EventToken combatToken_{};
  bool subscribed_ = false;
};

// Whether a hunted character is fair game: alive and able to die, and not the hunter itself.
bool IsLiveTarget(const Character& hunter, const Character& target);

// Whether `target` stands within the hunter's hearing, a radius shrunk by `reducer`:
// squared distance at most r^2 - reducer^2.
bool IsWithinHearing(const Character& hunter, const Character& target, float reducer);

// The cosine of the angle between the hunter's forward direction and the direction to `target`.
float FacingTowards(const Character& hunter, const Character& target);

// A physics ray from 1 unit above the shooter towards the target, as long as their distance,
// hits something on `mask`.
bool IsShotBlocked(const Character& shooter, const Character& target, int mask);

// Counts `time` down by the frame time; at zero draws it anew from [low, high] and says so.
bool BurstOver(float& time, float low, float high);

// A navigation-mesh ray between the two characters is interrupted farther than WALK_MARGIN from
// `to` (the margin the mesh leaves along walls).
inline constexpr float WALK_MARGIN = 1.0f;
bool IsWalkBlocked(const Character& from, const Character& to);

}  // namespace hh
