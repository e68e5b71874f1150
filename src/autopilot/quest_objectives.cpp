#include "autopilot/quest_objectives.h"

#include <limits>

#include "characters/character.h"
#include "collectibles/breakable_object.h"
#include "collectibles/quest_key.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/level_manager.h"
#include "quests/collection_quest.h"
#include "quests/objective_quests.h"
#include "quests/quest_target.h"
#include "quests/rescue_quests.h"
#include "quests/side_quest_manager.h"

namespace autopilot {
namespace {

// The things spread for a collection quest that are still lying about.
void AddUntaken(const hh::CollectionQuest& quest, std::vector<QuestObjective>& out) {
  for (const auto& handle : quest.Targets()) {
    const engine::GameObject* target = handle.Get();
    if (target && target->activeInHierarchy() && !quest.IsTaken(*target)) out.push_back({target->transform().position()});
  }
}

void AddUntakenKeys(const engine::Engine& engine, std::vector<QuestObjective>& out) {
  std::vector<hh::QuestKey*> keys;
  engine.FindObjectsOfType(keys);
  for (const hh::QuestKey* key : keys) {
    if (!key->IsTaken()) out.push_back({key->transform().position()});
  }
}

// Where a shot or a blow lands on the target: the middle of the box that stands for it whole.
engine::Vector3 BodyCentre(const engine::GameObject& object) {
  const hh::BreakableObject* breakable = object.GetComponent<hh::BreakableObject>();
  const engine::BoxCollider* box = breakable ? breakable->collider.Get() : nullptr;
  if (!box) return object.transform().position();
  return box->transform().TransformPoint(box->center());
}

void AddUnbrokenTargets(const engine::Engine& engine, std::string_view kind, std::vector<QuestObjective>& out) {
  std::vector<hh::QuestTarget*> targets;
  engine.FindObjectsOfType(targets);
  for (const hh::QuestTarget* target : targets) {
    if (target->quest == kind && !target->IsReported()) out.push_back({BodyCentre(target->gameObject()), true});
  }
}

bool AnyoneButThePlayerAlive() {
  const hh::LevelManager* level = hh::LevelManager::Instance();
  if (!level) return false;
  for (const auto& handle : level->characters) {
    const hh::Character* character = handle.Get();
    if (character && !character->isPlayer && character->IsAlive) return true;
  }
  return false;
}

bool IsEarly(const hh::ObjectiveQuest& quest) {
  return quest.Elapsed() < hh::ObjectiveQuest::KILL_ALL_WINDOW && AnyoneButThePlayerAlive();
}

}  // namespace

std::vector<QuestObjective> OpenQuestObjectives(const engine::Engine& engine) {
  std::vector<QuestObjective> open;
  const hh::SideQuestManager* manager = hh::SideQuestManager::Instance();
  const hh::SideQuest* quest = manager ? manager->CurrentQuest() : nullptr;
  if (!quest || !quest->gameObject().activeInHierarchy()) return open;
  if (const auto* collection = dynamic_cast<const hh::CollectionQuest*>(quest)) {
    AddUntaken(*collection, open);
    return open;
  }
  const auto* objective = dynamic_cast<const hh::ObjectiveQuest*>(quest);
  if (objective && objective->IsObjectiveDone()) return open;
  const auto* keyQuest = dynamic_cast<const hh::KeyQuest*>(quest);
  if (keyQuest && keyQuest->IsCompleted()) return open;
  if (keyQuest || dynamic_cast<const hh::FindQuest*>(quest)) {
    AddUntakenKeys(engine, open);
  } else {
    // The breaking quests name their targets by their own kind; the others have none.
    AddUnbrokenTargets(engine, quest->KindName(), open);
  }
  if (objective && IsEarly(*objective)) {
    for (QuestObjective& each : open) each.early = true;
  }
  return open;
}

const QuestObjective* QuestObjectives::Nearest(const engine::Engine& engine, const engine::Vector3& from) {
  const float now = engine::Time::time();
  if (now - lookedAt_ > LOOK_SECONDS || now < lookedAt_) {
    lookedAt_ = now;
    open_ = OpenQuestObjectives(engine);
  }
  const QuestObjective* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const QuestObjective& objective : open_) {
    const float distance = engine::Distance(from, objective.position);
    if (distance < best) {
      best = distance;
      nearest = &objective;
    }
  }
  return nearest;
}

}  // namespace autopilot
