#pragma once
// The side quest of a match, as the match sees it: which quest runs (0 is the elimination of
// the other side, decided by the level manager's counts), the delayed choice at the match's
// start, and the quest panel. Choosing among the other quests arrives with the quest work;
// until then every match is an elimination.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class SideQuestManager : public engine::Component {
 public:
  static SideQuestManager* Instance() { return instance_.Get(); }

  int currentQuest = 0;
  bool panelShown = false;
  int initRequests = 0;

  void Awake() override;
  void OnDestroy() override;

  // Chooses the match's quest after the start delay.
  void DelayInit() { ++initRequests; }
  void Show() { panelShown = true; }
  void Hide() { panelShown = false; }

 private:
  static inline engine::Handle<SideQuestManager> instance_;
};

}  // namespace hh
