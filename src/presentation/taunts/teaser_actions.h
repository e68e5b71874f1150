#pragma once
// The teaser's behaviour: TeaserAction sits in the game's IN_GAME state and steps a machine of
// two states of its own, sleeping under the lid (SleepAction) and out taunting (TauntAction).
// A sleep lasts timeSleep and then draws whether to come out; a failed draw sleeps again. A
// taunt jumps out, stays timeStayOnGround, jumps back in and ends 0.8 s later.

#include <memory>

#include "core/fsm.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace hh {

class Teaser;

class TeaserAction : public FSMAction {
 public:
  enum State { Sleeping = 0, Taunt = 1 };
  enum Event { GoTaunting = 0, GoSleeping = 1 };

  TeaserAction(FSMState& owner, Teaser& teaser) : FSMAction(owner), teaser(&teaser), teaserFsm("Teaser") {}

  engine::Handle<Teaser> teaser;
  FSM teaserFsm;

  // On every entry to IN_GAME. The machine is built on the first; a later entry (after a
  // revive) puts the character back under the lid and starts the same machine again.
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void BuildMachine();
};

class SleepAction : public FSMAction {
 public:
  SleepAction(FSMState& owner, Teaser& teaser) : FSMAction(owner), teaser(&teaser) {}

  engine::Handle<Teaser> teaser;
  float enterSleepTime = 0;

  void OnEnter() override;
  void OnUpdate() override;
};

class TauntAction : public FSMAction {
 public:
  static constexpr float QUIET_SECONDS = 1;         // nothing happens this long after coming out
  static constexpr float AFTER_HIDE_SECONDS = 0.8f;  // from starting to hide to going to sleep
  static constexpr float POP_HEIGHT = 1.5f;
  static constexpr float POP_UP_SECONDS = 0.35f;
  static constexpr float POP_DOWN_SECONDS = 0.2f;
  static constexpr float HIDE_HEIGHT = 1.2f;
  static constexpr float HIDE_UP_SECONDS = 0.3f;
  static constexpr float HIDE_DOWN_SECONDS = 0.4f;
  static constexpr float HIDE_LID_DELAY = 0.2f;

  TauntAction(FSMState& owner, Teaser& teaser) : FSMAction(owner), teaser(&teaser) {}

  engine::Handle<Teaser> teaser;
  float startTime = 0;
  bool isStartedTaunting = false;
  int x = 0;  // hide jumps made in this taunt

  void OnEnter() override;
  void OnUpdate() override;

 private:
  void PopOut(Teaser& t);
  void GoToHide(Teaser& t);
  void OpenLid(Teaser& t, float delay, float closeAfter) const;
};

}  // namespace hh
