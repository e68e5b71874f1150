#pragma once
// Scenery made of loose pieces that bursts apart: a plant, a computer, the coin safe. Until it
// breaks, its box collider stands for the whole (weapons see it, agents go round its
// obstacle) and its pieces are kinematic. Breaking disables both, throws the pieces as real
// rigid bodies from a point at the bottom of the object under the impact, shrinks them away
// once they have come to rest, plays the break sound and drops its collectibles around it.
// Enabling the object again puts it back together. A chest throws its lid and keeps its pieces.
//
// Content fields: breakSound (pots, stone, chest, tree), breakingPosition, rigidbodies,
// collider, navMeshObstacle, audioSource (object paths), force, radius, collectibleParameters
// (data asset names, one drop each).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "presentation/sound_names.h"

namespace engine {
class AudioSource;
class BoxCollider;
class NavMeshObstacle;
class Rigidbody;
}  // namespace engine

namespace hh {

class CollectibleParameter;

class BreakableObject : public engine::Component {
 public:
  static constexpr float SHRINK_DELAY = 3;
  static constexpr float SHRINK_SECONDS = 1.5f;
  static constexpr float IMPACT_DEPTH = -10;  // the impact is pushed down to the object's bottom

  BreakableObjectSound breakSound = BreakableObjectSound::pots;
  engine::Handle<engine::GameObject> breakingPosition;
  std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;
  float force = 300;
  float radius = 20;
  std::vector<const CollectibleParameter*> collectibleParameters;
  engine::Handle<engine::BoxCollider> collider;
  engine::Handle<engine::NavMeshObstacle> navMeshObstacle;
  engine::Handle<engine::AudioSource> audioSource;
  std::vector<engine::Vector3> positions;
  std::vector<engine::Quaternion> rotations;
  std::vector<engine::Vector3> localScales;

  // Raised once per break, after the pieces fly.
  engine::Event<BreakableObject&> OnBreak;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Breaks it from below the impact; ignored once it is broken.
  virtual void Break(const engine::Vector3& impactPosition);
  virtual void ScaleToZero(engine::Rigidbody& piece);
  void DelayedBreak(const engine::Vector3& impactPosition, float seconds);
  bool IsBroken() const;

 protected:
  // Throws the pieces from where breakingPosition stands.
  void BreakFromBreakingPosition();

 private:
  void RestorePieces();
  void ScatterDrops() const;
  void PlayBreakSound() const;

  void StopShrinking();

  std::vector<int> layers_;  // each piece's layer and tag as built
  std::vector<std::string> tags_;
  std::vector<bool> shrinking_;  // by piece: waiting to shrink or shrinking
  float shrinkStart_ = -1;       // game time the shrinking begins; -1 when nothing shrinks
};

class Chest : public BreakableObject {
 public:
  void Break(const engine::Vector3& impactPosition) override;
  void ScaleToZero(engine::Rigidbody& piece) override;
};

}  // namespace hh
