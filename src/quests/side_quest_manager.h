#pragma once
// The side quest of a match. A level lists its quests (objects under the manager, each with one
// quest component); the list order is the quest index, and index 0 is the one the level
// manager's elimination check runs for, so a quest without an ending of its own belongs there.
// The quest is chosen from the player's level number and the stored last quest, started a
// short while into the match, and its panel flies from the middle of the screen to the top.
//
// A quest the level cannot run (its objects missing) is not started: the match plays the
// elimination quest instead, with a log line naming the level and what is missing.
//
// Content fields: quests (object paths, in index order), excludeQuests (the starting bag, may
// be empty), beginTween and endTween ([x, y, scale]: the panel's anchored position under the
// top of the screen and its scale; the end scale is fixed).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace hh {

class SideQuest;
struct QuestGoal;

class SideQuestManager : public engine::Component {
 public:
  static constexpr float START_DELAY = 3.6f;
  static constexpr float PANEL_MOVE_DELAY = 1;
  static constexpr float PANEL_MOVE_SECONDS = 1;
  static constexpr float PANEL_END_SCALE = 0.7815642f;
  static constexpr const char* HUD_CANVAS = "MatchHud";  // the canvas whose quest slot the panel takes

  static SideQuestManager* Instance() { return instance_.Get(); }

  std::vector<engine::Handle<SideQuest>> quests;
  std::vector<int> excludeQuests;
  int currentQuest = 0;
  bool panelShown = false;  // the running quest's panel is up: from its start to the end, and again for a revive
  engine::Vector3 beginTween{0, -420, 1};
  engine::Vector3 endTween{0, -120, 1};

  void Awake() override;
  void OnDestroy() override;

  // Starts the quest START_DELAY seconds from now (a pending start is replaced).
  void DelayInit();
  // Chooses the quest, starts it and animates its panel in.
  void Init();
  // The quest index for `displayLevel`, stored as the last quest from level 6 on.
  int ChooseQuest(int displayLevel);
  // Draws an index from the bag, refilled with 0, 0, 1, 2 when empty.
  int GetNewQuest();
  void UIQuestAnimation();
  void Hide();
  // Shows the running quest again; it is called for the revive, so the quests hear of it.
  void Show();

  // The running quest; null before the start or when the level has none.
  SideQuest* CurrentQuest() const;
  // Its kind ("Kill" when none has started: the level manager counts the sides meanwhile).
  const char* CurrentKind() const;
  // What its panel says now (the HUD shows it); empty before the start.
  std::string MissionText() const;
  // What playing it asks of the player now (the fight before the start or with no quest).
  void CurrentGoal(QuestGoal& goal) const;
  // The running quest reported itself done this match.
  bool IsCurrentQuestCompleted() const;
  bool IsStarted() const { return started_; }

  // The element the quests hang their panels under (made on first use): on the match HUD's
  // canvas when there is one.
  engine::GameObject& PanelRoot();

 private:
  SideQuest* QuestAt(int index) const;
  int StoredQuest();

  static inline engine::Handle<SideQuestManager> instance_;
  engine::Handle<engine::GameObject> panelRoot_;
  bool started_ = false;
};

}  // namespace hh
