/*
 * Loads a level's point lists and speed bonus from the scene and picks a random place for an
 * object. The pick falls back to this component's own position, so callers get a usable vector
 * even when no point is available.
 */
#include "game/world_api.h"

#include "core/list_ulti.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/content_fields.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("WorldAPI", [](engine::GameObject& object, const engine::Json& fields,
                                                          engine::LoadContext& context) {
  auto& world = object.AddComponent<WorldAPI>();
  fields::ObjectRefs(context, object, fields, "ObjectSpawnPoints", world, &WorldAPI::ObjectSpawnPoints);
  fields::ObjectRefs(context, object, fields, "CoinSafePoints", world, &WorldAPI::CoinSafePoints);
  // The member's current value is passed as the default.
  world.PlayerBonusSpeed = context.Float(object, fields, "PlayerBonusSpeed", world.PlayerBonusSpeed);
});
}  // namespace

engine::Vector3 WorldAPI::GetRandomObjectSpawnPoint() const {
  if (ObjectSpawnPoints.empty()) {
    engine::Log::Warning("WorldAPI has no ObjectSpawnPoints");
    return transform().position();
  }
  const engine::GameObject* point = ListUlti::GetRandom(ObjectSpawnPoints).Get();
  // A listed handle can resolve to null, and then the own position stands in.
  return point ? point->transform().position() : transform().position();
}

}  // namespace hh
