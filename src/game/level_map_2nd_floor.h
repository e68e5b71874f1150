#pragma once
// The level manager of a two-floor map: a monster-side player gets half as many killers, and
// the characters start on the map's listed spawn points instead of random ones.

#include "game/level_manager.h"

namespace hh {

class LevelMap2ndFloor : public LevelManager {
 public:
  static constexpr float MONSTER_PLAYER_KILLER_FACTOR = 0.5f;

  engine::Vector3 mapCenter2ndFloor{0};
  float mapSize2ndFloor = 48.62f;
  float minDistance2ndFloor = 10;

 protected:
  std::optional<std::vector<engine::Vector3>> SpawnPositions(int count) override;
  int KillerCount(Role role) const override;
};

}  // namespace hh
