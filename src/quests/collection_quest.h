#pragma once
// What the coin-box and the letter quests share: things spread over the map for the player to
// take, a marker hovering over each not yet taken (from the start on the first levels, else once
// the enemies are revealed), and opponents who come back one at a time while every one of them
// is dead and something is left to take: the first 10 s after they are all down, the next ones
// every 15 to 19 s, until as many live as when the quest started. The revive clock keeps what
// was left of it between such spells.
//
// Content fields: targetTut (the marker's template).

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "quests/side_quest.h"

namespace engine {
class Template;
}

namespace hh {

class Collectible;

class CollectionQuest : public SideQuest {
 public:
  static constexpr float MARKER_HEIGHT = 3;
  static constexpr float FIRST_REVIVE_SECONDS = 10;
  static constexpr int REVIVE_MIN_SECONDS = 15;
  static constexpr int REVIVE_MAX_SECONDS = 19;
  static constexpr int MARKERS_FROM_START_BELOW = 6;  // display levels below this show them at once
  static constexpr int QUEST_GOLD = 100;

  const engine::Template* targetTut = nullptr;
  std::vector<engine::Handle<engine::GameObject>> tuts;
  int maxEnemyCount = 0;
  bool isRespawn = false;
  float countDown = FIRST_REVIVE_SECONDS;
  bool showTuts = false;

  void Start() override;
  void Update() override;
  void ShowTuts();

  // The things to take, in the order they were placed.
  const std::vector<engine::Handle<engine::GameObject>>& Targets() const { return targets_; }
  bool IsTaken(const engine::GameObject& target) const;
  int TakenCount() const { return static_cast<int>(taken_.size()); }
  // The things left to take; nothing more once all are taken (the match is won).
  void Goal(QuestGoal& goal) const override;

 protected:
  // Starts the spell over `targets`: nothing taken, the revive clock full, markers when due.
  void BeginCollection(std::vector<engine::Handle<engine::GameObject>> targets);
  // A letter-type pickup (one of ours or any other) was taken while the quest runs.
  virtual void OnCollect(Collectible& item) = 0;
  // Records `item` as taken and hides its marker.
  void MarkTaken(engine::GameObject& item);
  bool AllTaken() const;
  // The player has done it: the match is won and pays QUEST_GOLD.
  void WinWithGold();

 private:
  void CreateMarkers();
  void FollowTargets();
  void ReviveOpponents();

  std::vector<engine::Handle<engine::GameObject>> targets_;
  std::vector<engine::Handle<engine::GameObject>> taken_;
};

}  // namespace hh
