#pragma once
// Destroy the computer before its bomb goes off. The bomb's time shrinks with every computer
// the player has destroyed before ("DestroyPC" in the preference store): 210 s less 30 s per
// success, never under 60 s; a player who has never done it gets no count-down at all. The
// count-down turns red in its last 30 s; a revive gives the whole time back. When it runs out
// the match is lost and everyone dies in the blast. Breaking the computer ends the count-down
// and wins the match, through the kill-all rule when it comes early.
//
// Content fields: PC (the computer's template, placed from display level 5 on).

#include <string>

#include "quests/objective_quests.h"

namespace hh {

class DestroyPCQuest : public ObjectiveQuest {
 public:
  static constexpr const char* MISSION = "DESTROY COMPUTER BEFORE THE BOMB EXPLODES";
  static constexpr const char* DESTROYED = "COMPUTER DESTROYED";
  static constexpr const char* COUNT_KEY = "DestroyPC";
  static constexpr float KILL_ALL_DELAY = 1;
  static constexpr float FIRST_TIME = 210;
  static constexpr float TIME_CUT = 30;
  static constexpr float SHORTEST_TIME = 60;
  static constexpr float EXTENSION = 60;
  static constexpr float CALM_SECONDS = 33;   // above this the mission line is white
  static constexpr float HURRY_SECONDS = 30;  // at or below this the count-down is red
  static constexpr float BLAST_IMPULSE = 20;
  static constexpr int VIBRATION_MS = 125;

  std::string mission = MISSION;
  float timeLeft = 30;
  float maxTime = 30;
  bool IsCountDown = false;
  bool IsHurry = false;
  const engine::Template* PC = nullptr;

  void Start() override;
  void Update() override;
  void Init() override;
  void CompleteQuest() override;
  bool CanRun(std::string& why) const override;
  const char* KindName() const override { return "Computer"; }

  void OnDestroyBreakable();
  void ExtendTimeLeft();
  void Instance_OnRevive();

  // The bomb's time for a player who has destroyed `destroyed` computers before.
  static float BombTime(int destroyed);
  // "MM:SS" of the whole seconds left.
  static std::string CountdownText(float secondsLeft);

 protected:
  void ObjectiveGoal(QuestGoal& goal) const override { BreakTargets(goal); }

 private:
  void ShowTime();
  void Explode();
};

}  // namespace hh
