#pragma once
// A fire spot: it may burst into flames, checked every timeBetweenCheck seconds with a chance of
// chanceToBurstIntoFlames, and burns until someone puts it out; putting it out takes
// timeToExtinguish seconds of burning, then the flames die and it scatters goldAmount pieces of
// gold around it, the first straight behind it. Nothing in a match puts fires out or starts
// their clock: a level that wants burning fires sets lastCheckTime, and whatever puts them out
// sets IsBeingExtinguished.
//
// Content fields: chanceToBurstIntoFlames, timeBetweenCheck, timeToExtinguish, goldParameter
// (data asset), goldAmount, particleSystem, audioSource (object paths), lastCheckTime.

#include <limits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace hh {

class CollectibleParameter;

class Fire : public engine::Component {
 public:
  static constexpr float NOT_BURNING = -1;

  float chanceToBurstIntoFlames = 0.3f;
  float timeBetweenCheck = 2;
  float timeToExtinguish = 1;
  const CollectibleParameter* goldParameter = nullptr;
  int goldAmount = 0;
  engine::Handle<engine::ParticleSystem> particleSystem;
  engine::Handle<engine::AudioSource> audioSource;
  float startTime = NOT_BURNING;
  bool isBeingExtinguished = false;
  bool isExtinguished = false;
  float lastCheckTime = std::numeric_limits<float>::max();

  void Awake() override;
  void Update() override;

  bool IsBeingExtinguished() const { return isBeingExtinguished && !isExtinguished; }
  // Taken only while there is time left to put it out.
  void SetIsBeingExtinguished(bool value);
  bool CanBurstIntoFlames() const;
  bool IsBurning() const;
  float StartTime() const { return startTime; }
  bool IsExtinguished() const { return isExtinguished; }

  // One try at catching fire (the chance drawn from the game's generator).
  void TryBurstIntoFlames();
  void StopFire();

 private:
  void BurstIntoFlames();
};

// A rocking chair: it rocks 10 degrees either way about its own x axis.
class ChairOscillation : public engine::Component {
 public:
  static constexpr float AMPLITUDE = 10;
  static constexpr float SPEED = 1.5f;  // radians per second

  engine::Quaternion defaultRotation{1, 0, 0, 0};

  void Start() override;
  void Update() override;
};

}  // namespace hh
