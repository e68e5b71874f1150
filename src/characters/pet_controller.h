#pragma once
// The companion a player equips in the shop. It trots after its owner over the navigation mesh
// to a spot behind the owner that changes now and then (so it wanders a little instead of
// sticking to the owner's heels), and runs faster the farther it lags. The agent only plans:
// the pet moves and turns itself from the agent's next position, so it never snaps.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace hh {

class Character;

class PetController : public engine::Component {
 public:
  static constexpr float MAX_SPEED = 20;
  static constexpr float MAX_TURN_DEGREES = 10;  // per frame

  int id = -1;                    // index in the pool storage's pet list
  float radiusBehindOwner = 3;    // distance of the follow spot from the owner
  float speed = 8;                // the least the pet runs at
  float offsetTimeDelay = 2;      // seconds between changes of the follow spot
  float offsetTimeCounter = 0;    // time left before the spot changes
  engine::Vector3 offsetLastPosition{0};
  engine::Vector3 target{0};

  void Awake() override;
  void Update() override;

  // Puts the pet at a fresh spot behind its owner and fires its Action trigger.
  void Init(Character& owner);
  Character* Owner() const;
  // The pet keeps up with a fast owner: the owner's speed, but never below `speed`.
  float Speed() const;
  // The follow spot's offset from the owner; a new one only when the counter has run out.
  engine::Vector3 GetFollowOffset(float deltaTime);
  // The agent's speed for a pet `distance` away from its owner.
  float ChaseSpeed(float distance) const;

 private:
  engine::NavMeshAgent* Agent() const;
  engine::Animator* PetAnimator() const;

  engine::Handle<Character> owner_;
};

}  // namespace hh
