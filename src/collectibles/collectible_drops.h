#pragma once
// What scenery drops when it breaks or a fire is put out: collectibles from the pool, thrown in
// a hop from the object to points around it. The first point lies straight behind the object,
// the next ones turn round it by a fixed step.

#include <vector>

#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace hh {

class Collectible;
class CollectibleParameter;

struct CollectibleDrops {
  static constexpr float DISTANCE = 5;        // from the object to the point a drop aims at
  static constexpr float SEARCH_RADIUS = 15;  // how far from that point the mesh is searched
  static constexpr float HOP_HEIGHT = 10;
  static constexpr float HOP_SECONDS = 1;

  // The angle, in degrees in the ground plane, of `at`'s backward direction.
  static float BackwardAngle(const engine::Transform& at);
  // The point a drop aims at, DISTANCE from `origin` at `degrees`.
  static engine::Vector3 AimPoint(const engine::Vector3& origin, float degrees);
  // One drop of each kind in order, from `at`, the angle turning by `stepDegrees` after each.
  // A drop whose point has no navigation mesh near it is not made.
  static void Scatter(const engine::Transform& at, const std::vector<const CollectibleParameter*>& kinds,
                      float stepDegrees);
  // One collectible of `kind` hopping from `from` to `to`, then shown and handed to the level;
  // null when the level is loading, the kind is the level's key already found, or the pool has
  // no such kind.
  static Collectible* Drop(const CollectibleParameter* kind, const engine::Vector3& from, const engine::Vector3& to);
};

}  // namespace hh
