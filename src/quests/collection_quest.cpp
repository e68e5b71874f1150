/*
 * Runs the shared part of quests that are won by taking things. BeginCollection sets the targets
 * and resets the state, then Update moves the markers and runs the revive clock. A derived quest
 * handles pickups in OnCollect and can use MarkTaken, AllTaken and WinWithGold to record progress
 * and finish. Markers and targets are parallel lists: tuts[i] belongs to targets_[i].
 */
#include "quests/collection_quest.h"

#include <algorithm>

#include "collectibles/collectible.h"
#include "core/event_broker.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {
bool Holds(const std::vector<engine::Handle<engine::GameObject>>& list, const engine::GameObject& object) {
  // A handle whose object is gone gives null, which matches no live object.
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == &object; });
}
}  // namespace

void CollectionQuest::Start() {
  listeners.Listen(&EventBroker::OnLetterCollected, [this](Collectible& item) {
    // The listener stays registered while the quest is disabled, so the check is made at each
    // event.
    if (isActiveAndEnabled()) OnCollect(item);
  });
  listeners.Listen(&EventBroker::OnShowEnemy, [this] { ShowTuts(); });
}

void CollectionQuest::BeginCollection(std::vector<engine::Handle<engine::GameObject>> targets) {
  for (const auto& marker : tuts) {
    if (engine::GameObject* m = marker.Get()) gameObject().engine().Destroy(*m);
  }
  // The list must be empty before CreateMarkers runs, as that method returns early if it holds
  // anything.
  tuts.clear();
  targets_ = std::move(targets);
  taken_.clear();
  showTuts = DisplayLevel() < MARKERS_FROM_START_BELOW;
  isRespawn = false;
  // Taken once at the start, this is the number of living opponents at which reviving stops.
  maxEnemyCount = LivingOpponents();
  if (showTuts) CreateMarkers();
  countDown = FIRST_REVIVE_SECONDS;
}

bool CollectionQuest::IsTaken(const engine::GameObject& target) const { return Holds(taken_, target); }

// Compares counts only, so MarkTaken should be given targets of this quest. An empty target list
// counts as all taken.
bool CollectionQuest::AllTaken() const { return TakenCount() >= static_cast<int>(targets_.size()); }

void CollectionQuest::Goal(QuestGoal& goal) const {
  goal.targets.clear();
  for (const auto& handle : targets_) {
    // Targets that no longer exist are left out, as are those already taken.
    if (engine::GameObject* target = handle.Get(); target && !IsTaken(*target)) goal.targets.push_back(target);
  }
  goal.action = goal.targets.empty() ? QuestGoal::Action::Nothing : QuestGoal::Action::Take;
}

void CollectionQuest::MarkTaken(engine::GameObject& item) {
  // The check keeps a second report of the same item from counting twice.
  if (!IsTaken(item)) taken_.emplace_back(&item);
  for (size_t i = 0; i < targets_.size() && i < tuts.size(); ++i) {
    engine::GameObject* marker = tuts[i].Get();
    if (marker && targets_[i].Get() == &item) marker->SetActive(false);
  }
}

void CollectionQuest::WinWithGold() {
  if (LevelManager* level = Level()) level->EndGame(LevelResult::Win);
  if (GameManager* game = GameManager::Instance()) game->GetProfile().AddGold(QUEST_GOLD, "side_quest");
  EmitCompleted();
}

void CollectionQuest::ShowTuts() {
  engine::Log::Info(std::string("Show tuts ") + (showTuts ? "True" : "False"));
  // Once markers exist, later calls stop here, so the tutorial event is not sent again.
  if (!tuts.empty()) return;
  showTuts = true;
  CreateMarkers();
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitShowQuestTut();
}

void CollectionQuest::CreateMarkers() {
  LevelManager* level = Level();
  if (!targetTut || !tuts.empty()) return;
  for (const auto& target : targets_) {
    const engine::GameObject* t = target.Get();
    // A target that is gone still gets a marker, placed from the origin, to keep the two lists in
    // step; FollowTargets then hides it.
    const engine::Vector3 at = (t ? t->transform().position() : engine::Vector3(0)) + engine::kUp * MARKER_HEIGHT;
    tuts.emplace_back(
        &gameObject().engine().Instantiate(*targetTut, at, engine::IdentityRotation(), level ? &level->transform() : nullptr));
  }
  FollowTargets();
}

void CollectionQuest::Update() {
  if (showTuts) FollowTargets();
  ReviveOpponents();
}

// The markers are billboards: they face the camera by themselves, they only need placing.
void CollectionQuest::FollowTargets() {
  for (size_t i = 0; i < tuts.size() && i < targets_.size(); ++i) {
    engine::GameObject* marker = tuts[i].Get();
    const engine::GameObject* target = targets_[i].Get();
    if (!marker) continue;
    const bool shown = target && !IsTaken(*target);
    if (marker->activeSelf() != shown) marker->SetActive(shown);
    if (shown) marker->transform().SetPosition(target->transform().position() + engine::kUp * MARKER_HEIGHT);
  }
}

void CollectionQuest::ReviveOpponents() {
  const int living = LivingOpponents();
  const bool remaining = !AllTaken();
  // With 3 opponents at the start, a spell begins at 0 living, goes on at 1 and 2, and ends at 3.
  // Dropping from 3 to 2 starts nothing, as no spell is on.
  if (living == 0 && !isRespawn && remaining) {
    ShowTuts();
    isRespawn = true;
  } else if (living == maxEnemyCount || !remaining) {
    isRespawn = false;
    return;
  } else if (!isRespawn) {
    return;
  }
  countDown -= engine::Time::deltaTime();
  if (countDown >= 0) return;
  if (LevelManager* level = Level()) level->ReviveEnemy();
  // The upper bound is exclusive, so the + 1 lets 19 be drawn.
  countDown = static_cast<float>(engine::Random::Range(REVIVE_MIN_SECONDS, REVIVE_MAX_SECONDS + 1));
}

}  // namespace hh
