#pragma once
// The quests with one objective that decides the match: take the elevator card (FindQuest),
// break the coin safe (DestroyToiletQuest); and the office plants (DestroyPlantQuest), which
// only count. The computer quest, with its bomb, has a file of its own.
//
// The card and the safe share the kill-all rule: an objective done within the first 40 s of
// the quest while anyone else still lives turns into "kill all remaining enemies", and the
// match is won when the last other character dies; later (or alone) it wins at once.
//
// Content fields: FindQuest KeyPrefab (the card's template); DestroyPlantQuest plantCount.

#include <string>

#include "quests/side_quest.h"

namespace engine {
class Template;
}

namespace hh {

class Collectible;

class ObjectiveQuest : public SideQuest {
 public:
  static constexpr float KILL_ALL_WINDOW = 40;
  static constexpr const char* KILL_ALL = "KILL ALL REMAINING ENEMIES";

  bool isKillAllMode = false;
  float startTime = 0;  // real seconds, when the quest started

  void Init() override;
  // Seconds since Init, real time (pauses count, as a clock on the wall would).
  float Elapsed() const;
  bool IsObjectiveDone() const { return objectiveDone_; }
  // The objective's targets; once it is done, the fight in kill-all mode, else nothing.
  void Goal(QuestGoal& goal) const override;

 protected:
  // What is left of the objective itself.
  virtual void ObjectiveGoal(QuestGoal& goal) const = 0;
  // The breakables marked for this quest's kind that still stand.
  void BreakTargets(QuestGoal& goal) const;
  // The objective is done: kill-all mode, or the win with `done` shown then the next floor.
  void FinishObjective(const std::string& done, float killAllDelay);
  void OnCharacterDie(Character& victim, Character* killer) override;

 private:
  bool objectiveDone_ = false;
};

class FindQuest : public ObjectiveQuest {
 public:
  static constexpr int FIRST_CLONED_LEVEL = 5;
  static constexpr const char* FIND_CARD = "FIND THE ELEVATOR CARD";
  static constexpr const char* CARD_COLLECTED = "ELEVATOR CARD COLLECTED";

  const engine::Template* KeyPrefab = nullptr;

  void Init() override;
  void CompleteQuest() override;
  bool CanRun(std::string& why) const override;
  const char* KindName() const override { return "Find"; }
  void OnCollectKey(Collectible& key);

 protected:
  std::string IconLabel() const override { return "CARD"; }
  void ObjectiveGoal(QuestGoal& goal) const override;
};

class DestroyToiletQuest : public ObjectiveQuest {
 public:
  static constexpr const char* BREAK_SAFE = "BREAK THE SAFE";
  static constexpr const char* SAFE_LOOTED = "COIN SAFE IS LOOTED";
  static constexpr float KILL_ALL_DELAY = 1;

  void Init() override;
  void CompleteQuest() override;
  bool CanRun(std::string& why) const override;
  const char* KindName() const override { return "Safe"; }
  void OnDestroyBreakable();

 protected:
  void ObjectiveGoal(QuestGoal& goal) const override { BreakTargets(goal); }
};

class DestroyPlantQuest : public SideQuest {
 public:
  static constexpr const char* BREAK_PLANTS = "BREAK ALL PLANTS IN THE OFFICE";
  static constexpr const char* ALL_DESTROYED = "ALL PLANT DESTROYED";

  int plantCount = 7;
  int current = 0;

  void Start() override;
  void Init() override;
  void CompleteQuest() override;
  bool CanRun(std::string& why) const override;
  const char* KindName() const override { return "Plant"; }
  // The plants left, then the fight (the plants decide nothing).
  void Goal(QuestGoal& goal) const override;
  void OnDestroyBreakable();
};

}  // namespace hh
