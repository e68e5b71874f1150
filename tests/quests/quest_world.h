#pragma once
// A booted game on the shipped content, standing in the first level's lobby, whose side-quest
// manager is given the quests a test builds. Quest objects are made inactive under the manager,
// as a level lists them; the manager starts the one it chooses 3.6 s into the match.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/event_broker.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/match_fixture.h"
#include "quests/side_quest.h"
#include "quests/side_quest_manager.h"

namespace quest_test {

class QuestWorld : public testing_support::MatchFixture {
 public:
  QuestWorld() : MatchFixture([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {
    EXPECT_TRUE(RunUntilLobby());
    manager().quests.clear();
    manager().excludeQuests.clear();
  }

  hh::SideQuestManager& manager() { return *hh::SideQuestManager::Instance(); }
  hh::EventBroker& hub() { return *hh::EventBroker::Instance(); }

  // A quest of kind Q listed next in the manager's quests.
  template <class Q>
  Q& AddQuest(const std::string& name) {
    engine::GameObject& object = engine.CreateGameObject(name, &manager().transform());
    object.SetActive(false);
    Q& quest = object.AddComponent<Q>();
    manager().quests.emplace_back(&quest);
    return quest;
  }

  // Into the match at `displayLevel`, its quest started.
  void Play(hh::Role role, int displayLevel) {
    game().dataLevel.displayLevel = displayLevel;
    StartMatch(role);
    ASSERT_TRUE(manager().IsStarted());
  }

  // Runs `quest` in a match: it is listed at index 1 (after an elimination quest) and played on
  // display level 4, where index 1 is the one chosen, or on `displayLevel` with the stored
  // last quest pointing at it.
  void PlayQuestAt(hh::Role role, int displayLevel) {
    engine::Prefs::SetInt("OldQuest", 1);
    Play(role, displayLevel);
  }

  // What the running quest asks of the player now.
  hh::QuestGoal Goal() {
    hh::QuestGoal goal;
    manager().CurrentGoal(goal);
    return goal;
  }

  // Everyone but the player dies.
  void KillEveryoneElse() {
    KillSide(true, nullptr);
    KillSide(false, nullptr);
  }
};

// Collects the engine's log lines while it lives.
class LogCapture {
 public:
  LogCapture()
      : previous_(engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  bool Has(const std::string& part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  engine::Log::Sink previous_;
};

}  // namespace quest_test
