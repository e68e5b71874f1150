/*
 * Gives quests their common life: a panel built in Awake and shown or hidden with the object,
 * subscriptions grouped by how long they last, and the done flag. SideQuest::Init clears the
 * previous match's state and activates the object, so a derived Init calls it first and subscribes
 * or writes to the panel afterwards. Derived quests also draw on the helpers here for goals,
 * opponents, vibration and delayed mission lines. The two quests without an objective of their
 * own, NoQuest and KillQuest, show the smallest use of that pattern.
 */
#include "quests/side_quest.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "platform/services.h"
#include "progression/player_data_manager.h"
#include "quests/side_quest_manager.h"

namespace hh {

namespace {

void ReadSkipButton(SideQuest& quest, engine::GameObject& object, const engine::Json& fields,
                    engine::LoadContext& context) {
  content::ObjectRef(context, object, fields, "btnSkip", quest, &SideQuest::btnSkip);
}

engine::ComponentReaderRegistration noQuestReader("NoQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  ReadSkipButton(object.AddComponent<NoQuest>(), object, fields, context);
});

engine::ComponentReaderRegistration killQuestReader("KillQuest", [](engine::GameObject& object,
                                                                    const engine::Json& fields,
                                                                    engine::LoadContext& context) {
  ReadSkipButton(object.AddComponent<KillQuest>(), object, fields, context);
});

}  // namespace

// --- The base ---------------------------------------------------------------------------------

void SideQuest::Awake() {
  // A manager above the quest in the tree is preferred; the shared instance is asked only when
  // there is none.
  SideQuestManager* manager = gameObject().GetComponentInParent<SideQuestManager>();
  if (!manager) manager = SideQuestManager::Instance();
  engine::GameObject& parent = manager ? manager->PanelRoot() : gameObject();  // a quest on its own: tests
  panel = BuildQuestPanel(parent, gameObject().name, IconLabel());
}

void SideQuest::OnEnable() {
  if (engine::GameObject* root = panel.root.Get()) root->SetActive(true);
  // Paired with the Clear in OnDisable, so hiding and showing a quest again does not stack a
  // second watch and count a death twice.
  deathWatch_.Listen(Character::OnDie, [this](Character& victim, Character* killer) { OnCharacterDie(victim, killer); });
}

void SideQuest::OnDisable() {
  if (engine::GameObject* root = panel.root.Get()) root->SetActive(false);
  deathWatch_.Clear();
}

void SideQuest::OnDestroy() {
  listeners.Clear();
  matchListeners.Clear();
  deathWatch_.Clear();
  // The panel sits under the manager's panel root, not under this quest, so it has to be destroyed
  // by hand.
  if (engine::GameObject* root = panel.root.Get()) gameObject().engine().Destroy(*root);
}

void SideQuest::Init() {
  matchListeners.Clear();
  // Both resets come before the activation, so nothing that runs on activation sees the last
  // match's listeners or done flag.
  completed_ = false;
  gameObject().SetActive(true);
}

// Both fields are overwritten, so a goal object reused by the caller carries no old targets over.
void SideQuest::Goal(QuestGoal& goal) const {
  goal.action = QuestGoal::Action::Eliminate;
  goal.targets.clear();
}

// Keeps the rule that Take and Break come with at least one target: two keys give Take with both,
// none gives Eliminate.
void SideQuest::AimAt(QuestGoal& goal, QuestGoal::Action action, const std::vector<engine::GameObject*>& targets) {
  goal.targets = targets;
  goal.action = targets.empty() ? QuestGoal::Action::Eliminate : action;
}

LevelManager* SideQuest::Level() { return LevelManager::Instance(); }

// Without a game manager the level counts as 1.
int SideQuest::DisplayLevel() {
  const GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}

void SideQuest::EmitCompleted() {
  // Set before the event goes out, so a listener that asks IsCompleted while handling it already
  // gets true.
  completed_ = true;
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitSideQuestCompleteEvent();
}

// Allies do not count: a player cannot kill them, so waiting for them would never end.
bool SideQuest::IsEnemyLeft() {
  const LevelManager* level = Level();
  if (!level) return false;
  const bool playerIsHuman = EnumUti::IsHuman(level->playerRole);
  for (const auto& handle : level->characters) {
    const Character* character = handle.Get();
    // Opponents are found by comparing sides: for a human player, any living non-human gives true.
    // A handle whose character is gone reads null and is skipped.
    if (character && !character->isPlayer && character->IsAlive && EnumUti::IsHuman(character->role) != playerIsHuman) {
      return true;
    }
  }
  return false;
}

int SideQuest::LivingOpponents() {
  const LevelManager* level = Level();
  if (!level) return 0;
  // Reads the level's own tallies instead of walking the characters: ZombieCount for a human
  // player, HumanCount for the other side.
  return EnumUti::IsHuman(level->playerRole) ? level->ZombieCount : level->HumanCount;
}

void SideQuest::Vibrate(int milliseconds) {
  const PlayerDataManager* data = PlayerDataManager::Instance();
  // HasCurrent is tested before Current is asked for, so with no platform services present the
  // call does nothing.
  if (data && data->GetVibrateSetting() && platform::Services::HasCurrent()) {
    platform::Services::Current().vibration().Vibrate(milliseconds);
  }
}

void SideQuest::ShowMissionLater(std::string text, float delay) {
  engine::Handle<SideQuest> self(this);
  // The call may outlive the quest, so it captures a handle and not `this`; the text is moved in
  // because the caller's string may be gone by then. The instance id marks the call as the quest's
  // own.
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), delay, [self, text = std::move(text)] {
    if (SideQuest* quest = self.Get()) quest->panel.SetMission(text);
  });
}

void SideQuest::ShowDoneThen(const std::string& done, float delay, const std::string& next) {
  panel.SetMission(done);
  ShowMissionLater(next, delay);
}

// --- The empty quest and the elimination --------------------------------------------------------

void NoQuest::Init() {
  SideQuest::Init();
  if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(false);
  // Has to follow SideQuest::Init, which sets completed_ to false and would wipe out the done
  // mark.
  EmitCompleted();
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->ClearLastQuest();
}

void KillQuest::Init() {
  SideQuest::Init();
  const LevelManager* level = Level();
  // With no level the player is taken as human, so the line reads "Kill all monsters".
  const bool human = !level || EnumUti::IsHuman(level->playerRole);
  panel.SetMission(human ? KILL_MONSTERS : KILL_HUMANS);
  panel.ShowProgress(false);
  panel.ShowCountdown(false);
}

}  // namespace hh
