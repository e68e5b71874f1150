#include "game/level_manager.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "game/game_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("LevelManager", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  auto& manager = object.AddComponent<LevelManager>();
  manager.isPlayerRoleChoosable = context.Bool(object, fields, "isPlayerRoleChoosable", false);
});
}  // namespace

void LevelManager::Awake() { instance_ = this; }

void LevelManager::Start() {
  if (GameManager* game = GameManager::Instance()) game->OnLevelFinishedLoading(*this);
}

void LevelManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace hh
