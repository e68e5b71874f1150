/*
 * Runs a teaser character as a two-state loop: asleep under its lid, or out taunting. TeaserAction
 * builds the machine once, hides the character and steps the machine each frame while it lives.
 * SleepAction and TauntAction hand over by sending GoTaunting and GoSleeping, and both work on the
 * same Teaser, whose jumps and lid they drive. PopOut must come before GoToHide within a taunt,
 * and the times in OnUpdate keep that order.
 */
#include "presentation/taunts/teaser_actions.h"

#include "characters/character.h"
#include "collectibles/portal_opener.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "presentation/taunts/teaser.h"

namespace hh {

namespace {

// The jump clip with no random variant: the taunt picks its own afterwards.
void StartJumpClip(Character& c) {
  engine::Animator* animator = c.aliveAnimator.Get();
  if (!animator) return;
  animator->SetInteger("RandomValue", -1);
  animator->SetTrigger("Jump");
}

void EndJumpClip(Character& c) {
  if (engine::Animator* animator = c.aliveAnimator.Get()) animator->SetBool("Jumping", false);
}

// Landed: one of the two taunts, at random.
void StartTauntClip(Character& c) {
  EndJumpClip(c);
  engine::Animator* animator = c.aliveAnimator.Get();
  if (!animator) return;
  animator->SetTrigger("Taunt");
  // The upper bound is exclusive, so the option is 0 or 1.
  animator->SetInteger("TauntOption", engine::Random::Range(0, 2));
}

bool DrawShowsUp(const Teaser& t) { return engine::Random::value() <= t.chanceToShowUp; }

}  // namespace

// --- The teaser's machine ---------------------------------------------------------------------

void TeaserAction::OnEnter() {
  Teaser* t = teaser.Get();
  // A teaser shot before a revive stays where it fell.
  if (!t || !t->character || !t->character->IsAlive) return;
  // A missing Sleeping state means the machine was never built. Later entries skip this, so states
  // and transitions are not added twice.
  if (!teaserFsm.GetState(Sleeping)) BuildMachine();
  t->Hide();
  teaserFsm.Start(DrawShowsUp(*t) ? Taunt : Sleeping);
}

void TeaserAction::BuildMachine() {
  Teaser& t = *teaser.Get();
  FSMState* taunt = teaserFsm.AddState(Taunt);
  FSMState* sleeping = teaserFsm.AddState(Sleeping);
  taunt->AddAction(std::make_shared<TauntAction>(*taunt, t));
  sleeping->AddAction(std::make_shared<SleepAction>(*sleeping, t));
  sleeping->AddTransition(GoTaunting, *taunt);
  taunt->AddTransition(GoSleeping, *sleeping);
}

void TeaserAction::OnUpdate() {
  Teaser* t = teaser.Get();
  Character* c = t ? t->character.Get() : nullptr;
  // Death freezes the machine in its current state, with no further timers or events until OnEnter
  // starts it again.
  if (!c || !c->IsAlive) return;
  teaserFsm.Update();
  // Renewing and re-roling the character may hand it its field of view back.
  if (c->CanKill()) c->SetCanKill(false);
}

// --- Sleeping ---------------------------------------------------------------------------------

void SleepAction::OnEnter() {
  enterSleepTime = engine::Time::time();
  // Nothing can kill the character under the lid. PopOut lifts this, and it stays lifted through
  // the jump back in until the next sleep begins.
  if (Teaser* t = teaser.Get(); t && t->character) t->character->CanDie = false;
}

void SleepAction::OnUpdate() {
  const Teaser* t = teaser.Get();
  if (!t || engine::Time::time() - enterSleepTime <= t->timeSleep) return;
  if (DrawShowsUp(*t)) {
    GetOwner().SendEvent(TeaserAction::GoTaunting);
  } else {
    // The draw failed: re-entering by hand only restarts the timer. With timeSleep 4, draws come
    // just after 4 s, then just after 8 s, and so on.
    OnEnter();
  }
}

// --- Taunting ---------------------------------------------------------------------------------

void TauntAction::OnEnter() {
  x = 0;
  startTime = engine::Time::time();
  isStartedTaunting = false;
  Teaser* t = teaser.Get();
  if (!t) return;
  t->StopJump();
  PopOut(*t);
}

// Out of the hatch: the character stands on the floor beside it while its model leaps from
// under the lid and lands, then taunts.
void TauntAction::PopOut(Teaser& t) {
  Character* c = t.character.Get();
  engine::Transform* model = t.VisualRoot();
  if (!c || !model) return;
  StartJumpClip(*c);
  c->CanDie = true;
  const float floor = t.transform().position().y;
  // Read before anything moves: the character takes the model's x and z at floor height. The model
  // goes to the hiding spot last, so moving the character cannot shift the start of the leap.
  const engine::Vector3 was = model->position();
  c->SetPosition(engine::Vector3(was.x, floor, was.z));
  model->SetPosition(t.HidingSpotPosition());
  t.Jump({floor + POP_HEIGHT, POP_UP_SECONDS, engine::Ease::OutCirc}, {floor, POP_DOWN_SECONDS, engine::Ease::InCirc},
         [](Teaser& landed) {
           if (Character* out = landed.character.Get()) StartTauntClip(*out);
         });
  OpenLid(t, 0, 0.1f);
}

void TauntAction::OnUpdate() {
  Teaser* t = teaser.Get();
  if (!t) return;
  const float out = engine::Time::time() - startTime;
  // The pop-out takes 0.35 + 0.2 = 0.55 s, so it has landed before this quiet second is over.
  if (out < QUIET_SECONDS) return;
  if (out >= t->timeStayOnGround) {
    GoToHide(*t);
  } else {
    isStartedTaunting = true;
  }
  // Both times count from OnEnter, not from the landing. With timeStayOnGround 3, hiding starts at
  // 3 s and sleep at 3.8 s.
  if (out >= t->timeStayOnGround + AFTER_HIDE_SECONDS) GetOwner().SendEvent(TeaserAction::GoSleeping);
}

// Back in, once per taunt and never in the middle of a jump.
void TauntAction::GoToHide(Teaser& t) {
  // OnUpdate calls this every frame once the stay is over. A jump still running leaves x at 0, so
  // the next frame tries again; after a hide has started, x blocks a second one.
  if (t.IsJumping() || x > 0) return;
  Character* c = t.character.Get();
  engine::Transform* model = t.VisualRoot();
  if (!c || !model) return;
  ++x;
  StartJumpClip(*c);
  // The rise is measured from where the model stands now. Up and down take 0.3 + 0.4 = 0.7 s,
  // inside AFTER_HIDE_SECONDS, so the landing callback hides the teaser before sleep begins.
  t.Jump({model->position().y + HIDE_HEIGHT, HIDE_UP_SECONDS, engine::Ease::OutSine},
         {t.HidingSpotPosition().y, HIDE_DOWN_SECONDS, engine::Ease::InSine}, [](Teaser& landed) {
           if (Character* hidden = landed.character.Get()) EndJumpClip(*hidden);
           landed.Hide();
         });
  OpenLid(t, HIDE_LID_DELAY, 0.3f);
}

void TauntAction::OpenLid(Teaser& t, float delay, float closeAfter) const {
  PortalOpener* lid = t.portalOpener.Get();
  if (!lid) return;
  if (delay > 0) {
    lid->Open(delay);
  } else {
    lid->Open();
  }
  // The opening delay is not added here, so closeAfter has to exceed it: hiding passes 0.3 against
  // a delay of 0.2.
  lid->Close(lid->openTime + closeAfter);
}

}  // namespace hh
