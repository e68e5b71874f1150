/*
 * Picks landing points on a circle around an object and sends pooled collectibles hopping to them.
 * Scatter turns the angle and finds ground for each point; Drop fetches the item, launches it and
 * lists it with the level.
 */
#include "collectibles/collectible_drops.h"

#include <cmath>

#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_parameter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/tween/tween.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

float CollectibleDrops::BackwardAngle(const engine::Transform& at) {
  const engine::Vector3 back = -at.forward();
  // Measured from +x towards +z, the convention AimPoint uses. Facing +z gives -90 degrees, which
  // AimPoint turns into an offset of (0, 0, -5).
  return glm::degrees(std::atan2(back.z, back.x));
}

engine::Vector3 CollectibleDrops::AimPoint(const engine::Vector3& origin, float degrees) {
  const float radians = glm::radians(degrees);
  return origin + engine::Vector3(std::cos(radians), 0, std::sin(radians)) * DISTANCE;
}

void CollectibleDrops::Scatter(const engine::Transform& at, const std::vector<const CollectibleParameter*>& kinds,
                               float stepDegrees) {
  const engine::Vector3 origin = at.position();
  float angle = BackwardAngle(at);
  for (const CollectibleParameter* kind : kinds) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(AimPoint(origin, angle), hit, SEARCH_RADIUS)) Drop(kind, origin, hit.position);
    // The angle moves on even when a drop was not made, so the others keep their places: from -90
    // with a step of 45 they aim at -90, -45 and 0.
    angle += stepDegrees;
  }
}

Collectible* CollectibleDrops::Drop(const CollectibleParameter* kind, const engine::Vector3& from,
                                    const engine::Vector3& to) {
  GameManager* game = GameManager::Instance();
  if (!kind || !game || game->IsLevelLoading || !game->collectiblePool) return nullptr;
  if (kind->IsKeyCollectible() && game->dataLevel.isKeyCollected) return nullptr;
  Collectible* item = game->collectiblePool->GetCollectible(*kind, true);
  if (!item) return nullptr;
  engine::Transform& t = item->transform();
  t.SetPosition(from);
  item->gameObject().engine().tweens().Jump(t, to, HOP_HEIGHT, 1, HOP_SECONDS).SetEase(engine::Ease::InQuad);
  // A reused item may still have its model and collider off from its last pickup.
  item->Respawn();
  if (LevelManager* level = LevelManager::Instance()) level->collectibles.emplace_back(item);
  return item;
}

}  // namespace hh
