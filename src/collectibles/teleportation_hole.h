#pragma once
// Paired holes: a living character that steps into one jumps down it and out of the other,
// landing beside it about a second later. Computer characters shrink into the hole and grow
// out of the other; the player keeps its size (its own view would be inside its head). While a
// teleport runs the character cannot move, kill or die, and cannot be teleported again; one
// still standing in a hole when it lands is sent back once the first trip is over.
//
// Content fields: connectedHole (the other hole), positionAfterTeleportation, portalCollider,
// holeCenter (object paths), audioSource.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class BoxCollider;
}  // namespace engine

namespace hh {

class Character;

class TeleportationHole : public engine::Component {
 public:
  static constexpr float DROP_DEPTH = 2.5f;
  static constexpr float JUMP_HEIGHT = 5;
  static constexpr float JUMP_SECONDS = 0.5f;
  static constexpr float SHRINK_SECONDS = 0.4f;
  static constexpr float GROW_SECONDS = 0.5f;

  engine::Handle<TeleportationHole> connectedHole;
  engine::Handle<engine::GameObject> positionAfterTeleportation;
  engine::Handle<engine::BoxCollider> portalCollider;
  engine::Handle<engine::GameObject> holeCenter;
  engine::Handle<engine::AudioSource> audioSource;

  // The characters on their way through a hole right now.
  static inline std::vector<engine::Handle<Character>> TeleportingObjects;

  void Awake() override;
  void Update() override;

  // Called on the destination hole with the character and the centre of the hole it entered.
  void Teleport(Character& teleporter, const engine::Vector3& teleportedFrom);

  static bool IsTeleporting(const Character& character);
  // `position`, moved to the entry area's height, lies inside it.
  bool Covers(const engine::Vector3& position) const;
  engine::Vector3 Center() const;

 private:
  void Arrive(Character& character, const engine::Vector3& target);
  static void Finish(Character& character);
};

}  // namespace hh
