#include "quests/side_quest_manager.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("SideQuestManager", [](engine::GameObject& object, const engine::Json&,
                                                                  engine::LoadContext&) {
  object.AddComponent<SideQuestManager>();
});
}  // namespace

void SideQuestManager::Awake() { instance_ = this; }

void SideQuestManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace hh
