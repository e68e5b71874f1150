#pragma once
// A hatch in the floor with a computer character under it that pops up now and then, jumps,
// taunts the player and drops back in. It cannot kill; while it is out it can be killed, and
// then it bursts into gold and pickups. Its own small machine (TeaserAction) sleeps and taunts
// in turn, stepped from the game's IN_GAME state.
//
// The character stays a root object, placed at the hatch rather than parented to it: weapons
// find the character a hit belongs to from the hit object's root.
//
// Content fields: timeStayOnGround, chanceToShowUp (0..1), timeHide, timeSleep, coinAmount,
// coinFX (object path, shown when it dies), portalOpener (path to a PortalOpener), hidingSpot
// (object path), collectibleParameters (data asset names), role (who pops up; Human by default).

#include <memory>
#include <vector>

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace hh {

class Character;
class CollectibleParameter;
class PortalOpener;
class TeaserAction;

// One leg of the teaser's jump: to a world height, over a time, on a curve.
struct JumpLeg {
  float height;
  float seconds;
  engine::Ease ease;
};

class Teaser : public engine::Component {
 public:
  using Landed = void (*)(Teaser&);

  static constexpr float DROP_DISTANCE = 4;        // from the teaser to the point a drop aims at
  static constexpr float DROP_SEARCH_RADIUS = 15;  // how far from that point the mesh is searched

  float timeStayOnGround = 2;
  float chanceToShowUp = 0.5f;
  // Authored with the others but read by nothing: the hide jump has timings of its own.
  float timeHide = 2;
  float timeSleep = 2;
  float coinAmount = 0;
  engine::Handle<engine::GameObject> coinFX;
  engine::Handle<PortalOpener> portalOpener;
  engine::Handle<engine::GameObject> hidingSpot;
  std::vector<const CollectibleParameter*> collectibleParameters;
  Role role = Role::Human;

  std::shared_ptr<TeaserAction> teaserAction;
  engine::Handle<Character> character;

  void Awake() override;
  void Start() override;
  // Steps the running jump.
  void Update() override;
  void OnDestroy() override;

  // The character's model: what jumps in and out of the hatch.
  engine::Transform* VisualRoot() const;
  engine::Vector3 HidingSpotPosition() const;
  // Back under the lid: the jump stopped, the character and its model at the hiding spot.
  void Hide();
  // The model goes up one leg and down the other, straight above where it stands, and
  // `landed` runs when both are done. The teaser steps the jump itself, every frame from its
  // own clock, so that a pop in a running match builds nothing.
  void Jump(JumpLeg up, JumpLeg down, Landed landed);
  // The running jump, stopped at once where it stands.
  void StopJump() { jumping_ = false; }
  bool IsJumping() const { return jumping_; }

  // Gold and pickups when `victim` is the teaser's own character.
  void SpawnCollectibles(Character& victim, Character* killer);

 private:
  Character* TakeCharacter() const;
  engine::Routine PlaceCharacter();
  void ShowCoinFX();
  void DropPickups();
  void DropPickup(const CollectibleParameter* kind, const engine::Vector3& to);

  void StepJump(float seconds);

  engine::EventToken dieToken_;
  bool jumping_ = false;
  float jumpStart_ = 0;
  float jumpFrom_ = 0;  // the model's height when the jump began
  engine::Vector3 jumpAbove_;  // where the model stands, the height aside
  JumpLeg up_{};
  JumpLeg down_{};
  Landed landed_ = nullptr;
};

}  // namespace hh
