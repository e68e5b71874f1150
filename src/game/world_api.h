#pragma once
// A level's point lists: where quest objects and coin safes go, and the player's speed bonus.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

namespace hh {

class WorldAPI : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> ObjectSpawnPoints;
  std::vector<engine::Handle<engine::GameObject>> CoinSafePoints;
  float PlayerBonusSpeed = 2;

  // The position of one of ObjectSpawnPoints, drawn uniformly; the object's own position when
  // the level lists none.
  engine::Vector3 GetRandomObjectSpawnPoint() const;
};

}  // namespace hh
