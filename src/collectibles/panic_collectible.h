#pragma once
// A pickup that runs away: the rainbow. While it lies there to be taken it flees from the
// nearest living character closer than SCARE_RADIUS (less that character's detection-range
// reduction, so a character carrying a reduction of SCARE_RADIUS or more never scares it), and
// otherwise wanders to far points of the map. It moves on a navigation agent of its own and
// picks a new destination every changeDestinationTime seconds, once it has arrived, and
// whenever its path leads nowhere. Taking it stops the agent; respawning puts it back on
// the mesh where it stands. The player's every pickup sends the two rainbow analytics events.
//
// Content fields: the Collectible's, and character (object path: the body that runs, given a
// navigation agent when the pickup is made; without it the pickup stays put),
// changeDestinationTime (seconds).

#include <array>
#include <limits>

#include "collectibles/collectible.h"
#include "engine/math/math.h"

namespace engine {
class NavMeshAgent;
}

namespace hh {

class Character;

class PanicCollectible : public Collectible {
 public:
  static constexpr float SCARE_RADIUS = 10;
  static constexpr float FLIGHT_STEP = 3;    // a flight aims this far ahead, and finds the mesh this near it
  static constexpr float CLEAR_RAY = 2.5f;   // a way out is clear when the mesh runs this far along it
  static constexpr float MIN_WANDER = 10;
  static constexpr float MIN_WANDER_REACH = 50;
  static constexpr int WIDEST_OFFSET = 89;   // degrees either side of straight away
  static constexpr std::array<int, 6> FALLBACK_OFFSETS = {60, -60, 75, -75, 90, -90};

  engine::Handle<engine::GameObject> character;
  float changeDestinationTime = 1;
  engine::Handle<engine::NavMeshAgent> agent;
  float lastDestinationTime = std::numeric_limits<float>::lowest();

  void Awake() override;
  void Start() override;
  void GetCollected(Collector* collector) override;
  void Respawn() override;
  void OnUpdate() override;

  // The way to run from `threat`: straight away or up to WIDEST_OFFSET degrees off it, tried in
  // random order, then the fallbacks; the first whose short ray over the mesh is clear. Zero
  // when every one is blocked.
  engine::Vector3 RunningDirection(const engine::Vector3& threat);
  // The nearest living character that scares it; null when none does.
  const Character* NearestThreat() const;

 private:
  // The body's agent, made on first use: the body is known once the pickup's tree is built.
  void MakeAgent();
  bool WantsNewDestination() const;
  void PickDestination();
  void FleeFrom(const Character& threat);
  void Wander();
  bool IsClear(const engine::Vector3& direction) const;

  // Straight away twice (0, 0), then ±1 to ±WIDEST_OFFSET: shuffled in place for each flight.
  std::array<int, 2 * WIDEST_OFFSET + 2> offsets_{};
};

}  // namespace hh
