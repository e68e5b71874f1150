#pragma once
// One side quest of a match, the base of every quest kind. A quest is an object of the level
// under the side-quest manager, inactive until the manager starts it (Init activates it); its
// panel shows while the object is active. The manager hides it at the end of the match and
// shows it again for a revive; while it is hidden its timers and its death watch rest.
//
// Quests listen to the event hub; every subscription goes when the quest does.
//
// NoQuest (nothing to do: it reports itself done at once) and KillQuest (the elimination of
// the other side, which the level manager decides while the quest at index 0 runs) live here
// too; the objective quests have files of their own.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "quests/hub_listeners.h"
#include "quests/quest_panel.h"

namespace hh {

class Character;
class LevelManager;

// What playing a quest asks of the player now, for a player the game drives (the autopilot):
// take or break the targets still standing, fight the other side (the elimination, or the
// kill-all mode after an early objective), or nothing more (the quest has decided the match).
struct QuestGoal {
  enum class Action { Eliminate, Take, Break, Nothing };
  Action action = Action::Eliminate;
  std::vector<engine::GameObject*> targets;  // for Take and Break: never empty
};

class SideQuest : public engine::Component {
 public:
  static constexpr float NEXT_LINE_SECONDS = 1.5f;
  static constexpr const char* NEXT_FLOOR = "OPEN ELEVATOR AND MOVE TO NEXT FLOOR";

  engine::Handle<engine::GameObject> btnSkip;  // optional, set in the scene
  QuestPanel panel;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the quest: the base drops the last match's subscriptions and activates its object.
  virtual void Init();
  virtual void CompleteQuest() {}
  // Whether the level holds what this quest needs; when not, `why` names the missing object.
  virtual bool CanRun(std::string& /*why*/) const { return true; }
  // The quest's kind for reports ("Kill", "Find", ...).
  virtual const char* KindName() const = 0;
  // What the player does next for this quest; the base fights the other side.
  virtual void Goal(QuestGoal& goal) const;
  // The quest reported itself done this match (its objective met; the match may go on).
  bool IsCompleted() const { return completed_; }

 protected:
  // The running level, or null.
  static LevelManager* Level();
  static int DisplayLevel();
  // Marks the quest done and tells the event hub.
  void EmitCompleted();
  // True while an opponent of the player lives (the kill-all mode waits for them).
  static bool IsEnemyLeft();
  // The opponents of the player still alive.
  static int LivingOpponents();
  // Vibrates for `milliseconds` when the player allows it.
  static void Vibrate(int milliseconds);

  // `text` replaces the mission line after `delay` seconds (a later line cancels nothing: lines
  // land in the order they were asked for).
  void ShowMissionLater(std::string text, float delay);
  // The done line now, then after `delay` the next order.
  void ShowDoneThen(const std::string& done, float delay, const std::string& next);
  // `goal` becomes `action` on `targets`, or the fight when none of them is left.
  static void AimAt(QuestGoal& goal, QuestGoal::Action action, const std::vector<engine::GameObject*>& targets);
  // The label of the panel's icon; empty for none.
  virtual std::string IconLabel() const { return {}; }
  // Called when the quest's object becomes active or inactive: the death watch follows it.
  virtual void OnCharacterDie(Character& /*victim*/, Character* /*killer*/) {}

  HubListeners listeners;       // for the life of the quest
  HubListeners matchListeners;  // from Init to the next Init (a manager may start a quest again)

 private:
  HubListeners deathWatch_;  // while active
  bool completed_ = false;
};

class NoQuest : public SideQuest {
 public:
  void Init() override;
  const char* KindName() const override { return "None"; }
};

class KillQuest : public SideQuest {
 public:
  static constexpr const char* KILL_MONSTERS = "Kill all monsters";
  static constexpr const char* KILL_HUMANS = "Kill all humans";

  void Init() override;
  const char* KindName() const override { return "Kill"; }
};

}  // namespace hh
