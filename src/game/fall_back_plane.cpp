/*
 * Ends the match as a loss when a collider that belongs to the player enters the trigger.
 */
#include "game/fall_back_plane.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/level_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("FallBackPlane", [](engine::GameObject& object, const engine::Json&,
                                                               engine::LoadContext&) {
  object.AddComponent<FallBackPlane>();
});
}  // namespace

void FallBackPlane::OnTriggerEnter(engine::Collider& other) {
  // The collider may sit on a child object, so the search climbs to the character above it; other
  // characters and loose objects are ignored.
  const Character* character = other.gameObject().GetComponentInParent<Character>();
  if (!character || !character->isPlayer) return;
  if (LevelManager* level = LevelManager::Instance()) level->EndGame(LevelResult::Lose);
}

}  // namespace hh
