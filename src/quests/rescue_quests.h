#pragma once
// The two baby quests: save the kidnapped baby (SaveBabyQuest) and find the key to its room
// (BabyFindQuest). Each places its key at one of the level's object points when it starts; the
// player taking it completes the quest, which shows its lines but decides nothing: the match
// goes on to its own end, so these quests sit at index 0 of a level, under the level manager's
// elimination check. After a win with the rescue quest the saved baby stands beside the player.
//
// Content fields: keyPrefab (the key's template, both quests), babyPrefab (SaveBabyQuest).

#include <string>

#include "quests/side_quest.h"

namespace engine {
class Template;
}

namespace hh {

// The shared part: the key placed at Init, heard of through the hub's OnKeyCollected.
class KeyQuest : public SideQuest {
 public:
  const engine::Template* keyPrefab = nullptr;

  bool CanRun(std::string& why) const override;
  // The key while it lies there, then the fight (the match is the level's to end).
  void Goal(QuestGoal& goal) const override;

 protected:
  // Places the key; taking it completes the quest, once.
  void PlaceKey();
};

class SaveBabyQuest : public KeyQuest {
 public:
  static constexpr const char* SAVE_BABY = "SAVE THE KIDNAPPED BABY";
  static constexpr const char* BABY_SAVED = "BABY IS SAVED";
  static constexpr float BABY_SIDE_OFFSET = 3;
  static constexpr float BABY_YAW = -90;

  const engine::Template* babyPrefab = nullptr;

  void Start() override;
  void Init() override;
  void CompleteQuest() override;
  const char* KindName() const override { return "SaveBaby"; }
  void OnExitIngameState();

 protected:
  std::string IconLabel() const override { return "KEY"; }

 private:
  bool babyPlaced_ = false;
};

class BabyFindQuest : public KeyQuest {
 public:
  static constexpr const char* FIND_KEY = "FIND THE KEY";
  static constexpr const char* KEY_COLLECTED = "KEY COLLECTED";
  static constexpr const char* OPEN_DOOR = "OPEN THE DOOR";

  void Init() override;
  void CompleteQuest() override;
  const char* KindName() const override { return "BabyKey"; }
  void OnReviveLevel();

 protected:
  std::string IconLabel() const override { return "KEY"; }
};

}  // namespace hh
