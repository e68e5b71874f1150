/*
 * Runs the card, safe and plant quests from their first panel line to their completion. A quest's
 * CanRun tells whether the level holds what it needs, Init resets the state and sets up the panel,
 * and a hub event reports the player's progress. Card and safe go through FinishObjective, which
 * either completes the quest at once or waits in kill-all mode until OnCharacterDie finds no enemy
 * left. The plants keep a plain count instead and complete without ending the match.
 */
#include "quests/objective_quests.h"

#include "characters/character.h"
#include "collectibles/collectible.h"
#include "collectibles/quest_key.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/level_manager.h"
#include "game/world_api.h"
#include "quests/quest_fields.h"
#include "quests/quest_target.h"

namespace hh {

namespace {

constexpr int OBJECTIVE_VIBRATION_MS = 125;

engine::ComponentReaderRegistration findReader("FindQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                               engine::LoadContext& context) {
  auto& quest = object.AddComponent<FindQuest>();
  quest.KeyPrefab = quest_fields::Template(context, object, fields, "KeyPrefab");
});

engine::ComponentReaderRegistration safeReader("DestroyToiletQuest", [](engine::GameObject& object, const engine::Json&,
                                                                        engine::LoadContext&) {
  object.AddComponent<DestroyToiletQuest>();
});

engine::ComponentReaderRegistration plantReader("DestroyPlantQuest", [](engine::GameObject& object,
                                                                        const engine::Json& fields,
                                                                        engine::LoadContext& context) {
  auto& quest = object.AddComponent<DestroyPlantQuest>();
  // The lower limit of 1 matters: OnDestroyBreakable divides by this count. Without the field the
  // default of 7 stays.
  quest.plantCount = context.Int(object, fields, "plantCount", quest.plantCount, engine::Between(1, 1000));
});

// A missing level, a missing WorldAPI and an empty list of points all give the same reason.
bool HasObjectSpawnPoint(std::string& why) {
  const LevelManager* level = LevelManager::Instance();
  const WorldAPI* world = level ? level->worldAPI.Get() : nullptr;
  if (world && !world->ObjectSpawnPoints.empty()) return true;
  why = "WorldAPI has no ObjectSpawnPoints";
  return false;
}

}  // namespace

// --- The shared objective and its kill-all rule ---------------------------------------------

void ObjectiveQuest::Init() {
  // State is reset here and not just at construction, so a quest that is started again gets a
  // fresh kill-all window and can finish its objective again.
  SideQuest::Init();
  isKillAllMode = false;
  objectiveDone_ = false;
  startTime = engine::Time::unscaledTime();
}

float ObjectiveQuest::Elapsed() const { return engine::Time::unscaledTime() - startTime; }

// Decides between the two endings. A safe broken at 25 s with an enemy alive switches to kill-all
// mode, and CompleteQuest waits for the last death. At exactly 40 s, or with nobody left, the
// quest completes right here.
void ObjectiveQuest::FinishObjective(const std::string& done, float killAllDelay) {
  if (objectiveDone_) return;  // a second target broken after the first counts for nothing
  // Set before CompleteQuest and the panel calls, so a repeated call from there would return at
  // the check above.
  objectiveDone_ = true;
  if (IsEnemyLeft() && Elapsed() < KILL_ALL_WINDOW) {
    isKillAllMode = true;
    ShowDoneThen(done, killAllDelay, KILL_ALL);
    return;
  }
  CompleteQuest();
  ShowDoneThen(done, NEXT_LINE_SECONDS, NEXT_FLOOR);
}

void ObjectiveQuest::Goal(QuestGoal& goal) const {
  if (!objectiveDone_) {
    ObjectiveGoal(goal);
    return;
  }
  // No target of the finished objective may linger in a goal object that the caller uses again.
  goal.targets.clear();
  goal.action = isKillAllMode ? QuestGoal::Action::Eliminate : QuestGoal::Action::Nothing;
}

// KindName is virtual, so each quest that shares this helper gets just the breakables marked with
// its own kind, such as "Safe".
void ObjectiveQuest::BreakTargets(QuestGoal& goal) const {
  std::vector<engine::GameObject*> targets;
  QuestTarget::Standing(gameObject().engine(), KindName(), targets);
  AimAt(goal, QuestGoal::Action::Break, targets);
}

// Relies on the victim no longer counting as an enemy when the event arrives; otherwise the last
// death would not complete the quest.
void ObjectiveQuest::OnCharacterDie(Character&, Character*) {
  if (isKillAllMode && !IsEnemyLeft()) {
    // Leaving the mode first keeps a further death from completing the quest twice.
    isKillAllMode = false;
    CompleteQuest();
  }
}

// --- The elevator card ------------------------------------------------------------------------

bool FindQuest::CanRun(std::string& why) const {
  // Below display level 5 the card must already lie in the level. From 5 on Init places it, so a
  // template and a spawn point are needed instead. Init tests the same constant, and the two must
  // stay in step.
  if (DisplayLevel() < FIRST_CLONED_LEVEL) {
    std::vector<QuestKey*> cards;
    gameObject().engine().FindObjectsOfType(cards);
    if (!cards.empty()) return true;
    why = "no elevator card lies in the level";
    return false;
  }
  if (!KeyPrefab) {
    why = "FindQuest has no KeyPrefab";
    return false;
  }
  return HasObjectSpawnPoint(why);
}

void FindQuest::Init() {
  ObjectiveQuest::Init();
  panel.ShowIcon(false);
  panel.ShowProgress(false);
  panel.ShowCountdown(false);
  LevelManager* level = Level();
  // On levels 1 to 4 nothing is created, or the level would hold a second card.
  if (DisplayLevel() >= FIRST_CLONED_LEVEL && KeyPrefab && level && level->worldAPI) {
    const engine::Vector3 at = level->worldAPI->GetRandomObjectSpawnPoint();
    gameObject().engine().Instantiate(*KeyPrefab, at, engine::IdentityRotation(), &level->transform());
  }
  matchListeners.Listen(&EventBroker::OnKeyCollected, [this](Collectible& key) { OnCollectKey(key); });
  panel.SetMission(FIND_CARD);
}

void FindQuest::ObjectiveGoal(QuestGoal& goal) const {
  std::vector<engine::GameObject*> cards;
  QuestKey::Untaken(gameObject().engine(), cards);
  AimAt(goal, QuestGoal::Action::Take, cards);
}

// Lights the card icon and asks the hub to show the enemies before finishing, so both happen in
// either ending, kill-all or immediate win.
void FindQuest::OnCollectKey(Collectible&) {
  panel.ShowIcon(true);
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitShowEnemy();
  engine::Log::Info("Key Collected");
  FinishObjective(CARD_COLLECTED, NEXT_LINE_SECONDS);
}

// Reached from FinishObjective or, after kill-all mode, from OnCharacterDie; the match is won here
// in both cases.
void FindQuest::CompleteQuest() {
  if (LevelManager* level = Level()) level->EndGame(LevelResult::Win);
  EmitCompleted();
}

// --- The coin safe ----------------------------------------------------------------------------

bool DestroyToiletQuest::CanRun(std::string& why) const {
  // One marked breakable is enough, as FinishObjective ignores further ones.
  if (QuestTarget::CountFor(gameObject().engine(), KindName()) > 0) return true;
  why = "no breakable in the level is the safe's QuestTarget";
  return false;
}

void DestroyToiletQuest::Init() {
  ObjectiveQuest::Init();
  panel.ShowProgress(false);
  panel.ShowCountdown(false);
  panel.SetMission(BREAK_SAFE);
  matchListeners.Listen(&EventBroker::OnDestroyBreakable, [this] { OnDestroyBreakable(); });
}

void DestroyToiletQuest::OnDestroyBreakable() {
  Vibrate(OBJECTIVE_VIBRATION_MS);
  matchListeners.Clear();
  FinishObjective(SAFE_LOOTED, KILL_ALL_DELAY);
}

void DestroyToiletQuest::CompleteQuest() {
  if (LevelManager* level = Level()) level->EndGame(LevelResult::Win);
  EmitCompleted();
}

// --- The office plants ------------------------------------------------------------------------

void DestroyPlantQuest::Start() {
  // Subscribed once in Start rather than in Init, so running Init again does not add a second
  // listener that would count each plant twice.
  listeners.Listen(&EventBroker::OnDestroyBreakable, [this] { OnDestroyBreakable(); });
}

// More plants than plantCount are fine: with 9 standing and a count of 7, the seventh completes
// the quest.
bool DestroyPlantQuest::CanRun(std::string& why) const {
  const int plants = QuestTarget::CountFor(gameObject().engine(), KindName());
  if (plants >= plantCount) return true;
  why = "plantCount is " + std::to_string(plantCount) + " but the level has " + std::to_string(plants) +
        " plants marked as its QuestTarget";
  return false;
}

void DestroyPlantQuest::Init() {
  // Calls the SideQuest base directly: the plants have no kill-all window and no start time to
  // reset.
  SideQuest::Init();
  current = 0;
  panel.ShowCountdown(false);
  panel.ShowProgress(true);
  panel.SetProgress(0);
  panel.SetMission(BREAK_PLANTS);
}

void DestroyPlantQuest::Goal(QuestGoal& goal) const {
  std::vector<engine::GameObject*> plants;
  // Once the count is reached the list stays empty, even if surplus plants still stand.
  if (current < plantCount) QuestTarget::Standing(gameObject().engine(), KindName(), plants);
  AimAt(goal, QuestGoal::Action::Break, plants);
}

void DestroyPlantQuest::OnDestroyBreakable() {
  engine::Log::Info("Destroy plant");
  // Breaks after the last counted one are dropped, so the bar stays at 1 and CompleteQuest runs
  // once per Init.
  if (current >= plantCount) return;
  current += 1;
  // The cast avoids integer division, which would leave the bar at 0 until the end; 3 of 7 gives
  // about 0.43.
  panel.SetProgress(static_cast<float>(current) / static_cast<float>(plantCount));
  if (current == plantCount) CompleteQuest();
}

// The plants decide nothing: the match goes on to its own end.
void DestroyPlantQuest::CompleteQuest() {
  // Unlike the card and the safe there is no EndGame call here, just the panel lines and the
  // completion event.
  ShowDoneThen(ALL_DESTROYED, NEXT_LINE_SECONDS, NEXT_FLOOR);
  EmitCompleted();
}

}  // namespace hh
