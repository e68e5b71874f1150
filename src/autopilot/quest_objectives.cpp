/*
 * Turns the running side quest's goal into positions the autopilot can walk to or strike at.
 * OpenQuestObjectives builds the list from the quest manager's current goal, and
 * QuestObjectives::Nearest keeps that list for a short time and picks the closest entry for the
 * caller's position.
 */
#include "autopilot/quest_objectives.h"

#include <limits>

#include "characters/character.h"
#include "collectibles/breakable_object.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/level_manager.h"
#include "quests/objective_quests.h"
#include "quests/side_quest.h"
#include "quests/side_quest_manager.h"

namespace autopilot {
namespace {

// Where a shot or a blow lands on the target: the middle of the box that stands for it whole.
engine::Vector3 BodyCentre(const engine::GameObject& object) {
  // Only a breakable object with a collider has a box to aim at; anything else falls back to the
  // object's own position. The box centre is in the collider's local space, hence the transform to
  // world space.
  const hh::BreakableObject* breakable = object.GetComponent<hh::BreakableObject>();
  const engine::BoxCollider* box = breakable ? breakable->collider.Get() : nullptr;
  if (!box) return object.transform().position();
  return box->transform().TransformPoint(box->center());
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

// Both conditions must hold, so an objective stops being early as soon as the window has passed or
// the player is the last one alive, whichever comes first.
bool IsEarly(const hh::ObjectiveQuest& quest) {
  return quest.Elapsed() < hh::ObjectiveQuest::KILL_ALL_WINDOW && AnyoneButThePlayerAlive();
}

}  // namespace

std::vector<QuestObjective> OpenQuestObjectives() {
  std::vector<QuestObjective> open;
  const hh::SideQuestManager* manager = hh::SideQuestManager::Instance();
  const hh::SideQuest* quest = manager ? manager->CurrentQuest() : nullptr;
  if (!quest || !quest->gameObject().activeInHierarchy()) return open;
  hh::QuestGoal goal;
  manager->CurrentGoal(goal);
  const bool breakIt = goal.action == hh::QuestGoal::Action::Break;
  // Goals that are neither Break nor Take have no place to go to and give an empty list.
  if (!breakIt && goal.action != hh::QuestGoal::Action::Take) return open;
  // Quests of other types fail the cast and are never early. The answer is worked out once and
  // shared by all targets of the quest.
  const auto* objective = dynamic_cast<const hh::ObjectiveQuest*>(quest);
  const bool early = objective && IsEarly(*objective);
  for (const engine::GameObject* target : goal.targets) {
    open.push_back({breakIt ? BodyCentre(*target) : target->transform().position(), breakIt, early});
  }
  return open;
}

// The pointer leads into open_, so use it before the next call, which may rebuild the list.
// Distances are measured anew on each call even when the list is reused, and of two equally near
// objectives the earlier one wins.
const QuestObjective* QuestObjectives::Nearest(const engine::Vector3& from) {
  const float now = engine::Time::time();
  // After a look at 10.0 s, a call at 10.5 reuses the list and one at 10.6 searches again. The
  // start value of -1 makes a first call at time 0 search, and the second test covers a clock that
  // has gone back, which would otherwise keep the old list until time caught up.
  if (now - lookedAt_ > LOOK_SECONDS || now < lookedAt_) {
    lookedAt_ = now;
    open_ = OpenQuestObjectives();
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
