/*
 * Ties a breakable object to one quest kind and turns its end into a single OnDestroyBreakable on
 * the event hub. Two routes lead to Report: the breakable's OnBreak, subscribed in Awake, and this
 * component's own OnDestroy during a match. Whichever comes first sets reported_, which stops the
 * other. CountFor and Standing read the same flag, so a target that broke but still exists is no
 * longer listed.
 */
#include "quests/quest_target.h"

#include <vector>

#include "collectibles/breakable_object.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "quests/side_quest_manager.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("QuestTarget", [](engine::GameObject& object, const engine::Json& fields,
                                                             engine::LoadContext& context) {
  auto& target = object.AddComponent<QuestTarget>();
  target.quest = context.String(object, fields, "quest", "");
  if (target.quest.empty()) context.Error(object, "quest", "a quest target names the quest kind it counts for");
});

// Scenery goes during a match only when something breaks it; at any other time (the level
// unloading) it is simply torn down.
bool InMatch() {
  const GameManager* game = GameManager::Instance();
  if (!game || game->IsLevelLoading || !game->GameStateController) return false;
  const GameState state = game->GameStateController->CurrentGameState();
  return state == GameState::IN_GAME || state == GameState::END_GAME;
}

}  // namespace

void QuestTarget::Awake() {
  BreakableObject* breakable = gameObject().GetComponent<BreakableObject>();
  if (!breakable) return;
  breakable_ = breakable;
  token_ = breakable->OnBreak.Subscribe([this](BreakableObject&) { Report(); });
}

// Weapons remove plain "Breakable" scenery outright instead of breaking it.
void QuestTarget::OnDestroy() {
  // The handler captures `this`, so it has to go before the component does; a breakable that went
  // first leaves the handle null and nothing to undo.
  if (BreakableObject* breakable = breakable_.Get()) breakable->OnBreak.Unsubscribe(token_);
  if (InMatch()) Report();
}

void QuestTarget::Report() {
  if (reported_) return;
  // Set before the quest is looked at, so a target broken under another kind is spent and stays
  // silent later.
  reported_ = true;
  const SideQuestManager* manager = SideQuestManager::Instance();
  // CurrentKind answers "Kill" even when no quest runs, hence the separate CurrentQuest test.
  if (!manager || !manager->CurrentQuest() || quest != manager->CurrentKind()) return;
  if (EventBroker* broker = EventBroker::Instance()) broker->OnDestroyBreakable.Invoke();
}

int QuestTarget::CountFor(const engine::Engine& engine, std::string_view kind) {
  std::vector<QuestTarget*> targets;
  engine.FindObjectsOfType(targets);
  int count = 0;
  for (const QuestTarget* target : targets) count += target->quest == kind && !target->reported_;
  return count;
}

void QuestTarget::Standing(const engine::Engine& engine, std::string_view kind, std::vector<engine::GameObject*>& objects) {
  std::vector<QuestTarget*> targets;
  engine.FindObjectsOfType(targets);
  objects.clear();
  for (QuestTarget* target : targets) {
    if (target->quest == kind && !target->reported_) objects.push_back(&target->gameObject());
  }
}

}  // namespace hh
